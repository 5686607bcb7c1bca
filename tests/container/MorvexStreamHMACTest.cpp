/*
 * Checks HMAC over streams and files against fixed vectors and against OpenSSL. HMACStream starts
 * at the stream's current position and reads the given number of bytes, so the tests look at both
 * the MAC and the position left behind. The chunk length comes from the global StreamChunkSize, so
 * the test that varies it saves the value and puts it back. The other tests cover progress reports
 * on a failing read and the form that takes a file name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "container/MorvexStreamHMAC.h"
#include "dec/core/DECStreamChunk.h"
#include "dec/hash/DECHash.h"
#include "platform/Stream.h"
#include "support/OpenSSLOracle.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

TBytes Bytes(const std::string& text) { return TBytes(text.begin(), text.end()); }

// RFC 4231, test cases 1, 2, 3, 4, 6 and 7 (case 5 truncates its output).
TEST(StreamHMAC, ReproducesTheHmacSha256Vectors) {
  const struct {
    TBytes Key, Data;
    const char* Mac;
  } cases[] = {
      {TBytes(20, 0x0b), Bytes("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {TBytes(20, 0xaa), TBytes(50, 0xdd),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), TBytes(50, 0xcd),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {TBytes(131, 0xaa), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {TBytes(131, 0xaa),
       Bytes("This is a test using a larger than block-size key and a larger than block-size "
             "data. The key needs to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) {
    TMemoryStream stream(c.Data);
    EXPECT_EQ(ToHex(TDECHashExtendedAuthentication::HMACStream(&THash_SHA256::ClassDesc, c.Key,
                                                               stream, stream.Size())),
              c.Mac);
    EXPECT_EQ(stream.Position(), stream.Size());
  }
}

// Against OpenSSL over many region sizes, key lengths around the block size and chunk
// lengths that split the region at every kind of boundary.
TEST(StreamHMAC, AuthenticatesExactlyTheRegionAfterThePosition) {
  const std::pair<TDECHashClass, const char*> hashes[] = {
      {&THash_SHA1::ClassDesc, "SHA1"},
      {&THash_SHA256::ClassDesc, "SHA256"},
      {&THash_SHA512::ClassDesc, "SHA512"},
  };
  const TBytes data = RandomTestBytes(3000, 7);
  const std::int32_t savedChunk = StreamChunkSize;
  // A chunk of 8192 exceeds the 3000 data bytes, so no region is split there; the smaller lengths
  // split the larger regions.
  for (std::int32_t chunk : {1, 64, 100, 8192}) {
    StreamChunkSize = chunk;
    // SHA-1 and SHA-256 work on 64-byte blocks and SHA-512 on 128-byte ones, so HMAC hashes a
    // 128-byte key first for the former two but not for SHA-512; 129 and 300 are too long for all
    // three.
    for (const auto& [cls, name] : hashes)
      for (std::size_t keyLength : {0, 1, 64, 128, 129, 300})
        for (const auto& [start, size] : std::vector<std::pair<std::int64_t, std::int64_t>>{
                 {0, 0}, {100, 50}, {0, 3000}, {1, 2999}, {2999, 1}, {17, 1000}}) {
          const TBytes key = RandomTestBytes(keyLength, static_cast<std::uint32_t>(keyLength));
          TMemoryStream stream(data);
          stream.SetPosition(start);
          const TBytes mac = TDECHashExtendedAuthentication::HMACStream(cls, key, stream, size);
          // For {2999, 1} the region is just the last byte; for {0, 0} it is empty and the MAC
          // covers no data.
          const TByteView region(data.data() + start, static_cast<std::size_t>(size));
          EXPECT_EQ(ToHex(mac), ToHex(OpenSSLHmac(name, key, region)))
              << name << " chunk " << chunk << " key " << keyLength << " at " << start;
          // Reading beyond the region would show here: {100, 50} must stop at 150, not at the end
          // of the data.
          EXPECT_EQ(stream.Position(), start + size);
        }
  }
  StreamChunkSize = savedChunk;
}

TEST(StreamHMAC, ReportsProgressAndFailsOnAShortStream) {
  TMemoryStream stream(TBytes(10, 1));
  std::vector<TDECProgressState> states;
  const auto progress = [&](std::int64_t, std::int64_t, TDECProgressState s) {
    states.push_back(s);
  };
  // The stream holds 10 bytes and 11 are asked for; the Finished report must arrive even though
  // the call throws.
  EXPECT_THROW(TDECHashExtendedAuthentication::HMACStream(&THash_SHA256::ClassDesc, TBytes{1},
                                                          stream, 11, progress),
               EReadError);
  // front() and back() are undefined on an empty vector, so the test stops here if no state
  // arrived.
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), TDECProgressState::Started);
  EXPECT_EQ(states.back(), TDECProgressState::Finished);
}

TEST(StreamHMAC, FileFormCoversTheWholeFile) {
  TTempFolder folder;
  const std::string content = "container bytes";
  const std::string file = folder.WriteFile("c.bin", content);
  EXPECT_EQ(
      ToHex(TDECHashExtendedAuthentication::HMACFile(&THash_SHA512::ClassDesc, Bytes("k"), file)),
      ToHex(OpenSSLHmac("SHA512", Bytes("k"), Bytes(content))));
}

}  // namespace
