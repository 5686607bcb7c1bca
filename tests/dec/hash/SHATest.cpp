// SHA-0, SHA-1 and SHA-2 against OpenSSL and the published vectors, on both the hardware
// and the portable compression paths.

#include <gtest/gtest.h>

#include "dec/hash/DECHash.h"
#include "platform/CpuFeatures.h"
#include "support/OpenSSLOracle.h"
#include "support/TestSupport.h"

// Adds no transform of its own, so what differs from THash_SHA1 is its class identity. That is
// enough to change the digest, as ExactClassChoosesSha1OverSha0 shows.
class THash_SHA1Derived : public THash_SHA1 {
  DEC_CLASS_BODY(THash_SHA1Derived, THash_SHA1, TDECHashClassDesc)
};
DEC_DEFINE_HASH_CLASS(THash_SHA1Derived, THash_SHA1);

namespace {

struct ShaCase {
  TDECHashClass cls;
  const char* oracle;
};

// SHA-0 has no row here; it is checked against fixed digests in its own test.
const ShaCase kShaCases[] = {
    {&THash_SHA1::ClassDesc, "SHA1"},     {&THash_SHA224::ClassDesc, "SHA224"},
    {&THash_SHA256::ClassDesc, "SHA256"}, {&THash_SHA384::ClassDesc, "SHA384"},
    {&THash_SHA512::ClassDesc, "SHA512"},
};

// Runs a test body once on the fast paths (where the processor has them) and once portable.
class ShaPaths : public ::testing::TestWithParam<bool> {
 protected:
  // The portable switch outlives a single test, so the earlier setting is kept and put back in
  // TearDown.
  void SetUp() override {
    saved_ = PortableForced();
    SetPortableForced(GetParam());
  }
  void TearDown() override { SetPortableForced(saved_); }

 private:
  bool saved_ = false;
};

// Cuts are absolute offsets, not piece lengths. They must ascend and stay within the data, or a
// piece length turns negative. For 200 bytes, the cuts {63, 66} feed pieces of 63, 3 and 134
// bytes.
TBytes HashInParts(TDECHash& hash, const TBytes& data, std::initializer_list<std::size_t> cuts) {
  hash.Init();
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    hash.Calc(data.data() + from, static_cast<std::int32_t>(cut - from));
    from = cut;
  }
  hash.Calc(data.data() + from, static_cast<std::int32_t>(data.size() - from));
  hash.Done();
  return hash.DigestAsBytes();
}

TEST_P(ShaPaths, MatchesOpenSSLWholeAndSplit) {
  for (const ShaCase& c : kShaCases) {
    const auto hash = CreateHash(c.cls);
    const std::size_t block = HashBlockSize(c.cls);
    // Up to three blocks plus one byte covers every fill level of the last block, including those
    // where the length field no longer fits and the padding needs another block. For a 64-byte
    // block this means lengths 0 to 193.
    for (std::size_t length = 0; length <= 3 * block + 1; ++length) {
      const TBytes data = RandomTestBytes(length, static_cast<std::uint32_t>(length));
      const std::string expected = ToHex(OpenSSLDigest(c.oracle, data));
      ASSERT_EQ(ToHex(hash->CalcBytes(data)), expected) << c.cls->Name << " length " << length;
      // Cuts at 0 and at the full length make one of the two Calc calls empty, which must not
      // disturb the digest. The one hash object serves every run, so Init also has to clear what
      // the previous message left.
      for (std::size_t cut = 0; cut <= length; ++cut)
        ASSERT_EQ(ToHex(HashInParts(*hash, data, {cut})), expected)
            << c.cls->Name << " length " << length << " cut " << cut;
      // Byte by byte, and a three-way split around the first block boundary.
      hash->Init();
      for (std::uint8_t b : data) hash->Calc(&b, 1);
      hash->Done();
      ASSERT_EQ(ToHex(hash->DigestAsBytes()), expected) << c.cls->Name << " bytewise " << length;
      // The bound keeps both cuts inside the data and the last piece non-empty. The middle piece
      // of three bytes completes the first block and starts the second.
      if (length > block + 2) {
        ASSERT_EQ(ToHex(HashInParts(*hash, data, {block - 1, block + 2})), expected);
      }
    }
    for (std::size_t length : {100000u, 1000003u}) {
      const TBytes data = RandomTestBytes(length, 7);
      const std::string expected = ToHex(OpenSSLDigest(c.oracle, data));
      EXPECT_EQ(ToHex(hash->CalcBytes(data)), expected) << c.cls->Name << " length " << length;
      // The first 3 bytes leave the buffer partly filled, so the next piece of 69998 bytes has to
      // complete that block before its long run of whole blocks, which then starts at an odd
      // offset.
      EXPECT_EQ(ToHex(HashInParts(*hash, data, {3, 70001})), expected) << c.cls->Name;
    }
  }
}

TEST_P(ShaPaths, Sha0PublishedVectors) {
  const auto sha0 = CreateHash(&THash_SHA0::ClassDesc);
  EXPECT_EQ(ToHex(AsView(sha0->CalcString(RawByteString("abc")))),
            "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880");
  EXPECT_EQ(ToHex(AsView(sha0->CalcString(RawByteString(1000000, 'a')))),
            "3232affa48628a26653b5aaa44541fd90d690603");
}

TEST_P(ShaPaths, ExactClassChoosesSha1OverSha0) {
  // A class derived from THash_SHA1 without its own transform computes SHA-0.
  THash_SHA1Derived derived;
  const auto sha1 = CreateHash(&THash_SHA1::ClassDesc);
  const auto sha0 = CreateHash(&THash_SHA0::ClassDesc);
  const TBytes data = RandomTestBytes(300, 1);
  EXPECT_EQ(ToHex(AsView(sha1->CalcString(RawByteString("abc")))),
            "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Without this check the next comparison would prove little, as it would also hold if both
  // classes computed the same function.
  EXPECT_NE(sha1->CalcBytes(data), sha0->CalcBytes(data));
  EXPECT_EQ(derived.CalcBytes(data), sha0->CalcBytes(data));
}

// The parameter is the value given to SetPortableForced, so false names the fast run and true the
// portable one.
INSTANTIATE_TEST_SUITE_P(Paths, ShaPaths, ::testing::Values(false, true),
                         [](const auto& testCase) { return testCase.param ? "Portable" : "Fast"; });

}  // namespace
