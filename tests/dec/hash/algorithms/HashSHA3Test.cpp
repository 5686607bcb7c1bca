// SHA-3, Keccak and SHAKE: against OpenSSL (SHA-3, SHAKE), pycryptodome (Keccak) and the
// FIPS 202 bit-level reference (messages ending in a partial byte), on every engine.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <sstream>

#include "dec/core/DECStreamChunk.h"
#include "dec/hash/DECHash.h"
#include "platform/Stream.h"
#include "support/CatalogueOracles.h"
#include "support/CodePaths.h"
#include "support/KeccakReference.h"
#include "support/OpenSSLOracle.h"
#include "support/PythonOracle.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

namespace {

// Compares the SHA-3, Keccak and SHAKE classes with independent implementations, then pins down
// their rules of use. The kCases table drives the broad tests: a null openssl field marks the
// Keccak rows, a zero digestBits the SHAKE rows, and a test skips the rows its oracle does not
// cover. Messages around the block boundaries are fed whole and in pieces, and ForEachCodePath
// repeats these comparisons for each path it offers. The remaining tests cover the order of Init,
// Calc and Done, the SHAKE output size, a refused rate, stream chunks, name lookup and HMAC.
struct TSha3Case {
  TDECHashClass cls;
  const char* openssl;  // SHA-3 and SHAKE names; nullptr for Keccak
  unsigned digestBits;  // Keccak: pycryptodome's digest_bits; SHAKE: 0
};

const TSha3Case kCases[] = {
    {&THash_SHA3_224::ClassDesc, "SHA3-224", 224}, {&THash_SHA3_256::ClassDesc, "SHA3-256", 256},
    {&THash_SHA3_384::ClassDesc, "SHA3-384", 384}, {&THash_SHA3_512::ClassDesc, "SHA3-512", 512},
    {&THash_Keccak_224::ClassDesc, nullptr, 224},  {&THash_Keccak_256::ClassDesc, nullptr, 256},
    {&THash_Keccak_384::ClassDesc, nullptr, 384},  {&THash_Keccak_512::ClassDesc, nullptr, 512},
    {&THash_Shake128::ClassDesc, "SHAKE128", 0},   {&THash_Shake256::ClassDesc, "SHAKE256", 0},
};

TBytes OpenSSLXof(const char* name, TByteView data, std::size_t outputBytes) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  TBytes out(outputBytes);
  EVP_DigestInit_ex(ctx, EVP_get_digestbyname(name), nullptr);
  EVP_DigestUpdate(ctx, data.data(), data.size());
  // The XOF variant writes exactly as many bytes as it is asked for, which lets one helper serve
  // each SHAKE output size.
  EVP_DigestFinalXOF(ctx, out.data(), out.size());
  EVP_MD_CTX_free(ctx);
  return out;
}

// For a sponge the hash block is the rate, which is 200 bytes of state less the capacity: SHA3-256
// has 200 - 2 * 32 = 136.
std::size_t RateBytes(TDECHashClass cls) { return HashBlockSize(cls); }

// Lengths 0 to three blocks and one byte, then a few long ones.
std::vector<std::size_t> LengthsFor(TDECHashClass cls) {
  std::vector<std::size_t> lengths;
  // With a rate of 136 this covers each length from 0 to 409, so the end of the message falls on
  // every position within a block.
  for (std::size_t n = 0; n <= 3 * RateBytes(cls) + 1; ++n) lengths.push_back(n);
  for (std::size_t n : {4099, 10007, 100003}) lengths.push_back(n);
  return lengths;
}

// The same message as one Calc, cut once at the places where the sponge changes mode
// (one byte in, one short of a block, a whole block, just past it) and in random pieces.
std::vector<TPieces> WaysToFeed(TByteView data, std::size_t rate) {
  std::vector<TPieces> ways{{data}};
  // A cut at or beyond the end is dropped, because subspan needs an offset inside the data and an
  // empty second piece would test nothing new. A one-byte message therefore gets none of these
  // cuts.
  for (std::size_t cut : {std::size_t{1}, rate - 1, rate, rate + 1})
    if (cut < data.size()) ways.push_back({data.first(cut), data.subspan(cut)});
  ways.push_back(SplitRandomly(data, static_cast<std::uint32_t>(data.size()), 7));
  ways.push_back(SplitRandomly(data, static_cast<std::uint32_t>(data.size()), 2 * rate + 5));
  return ways;
}

// The output size is set through the callback that ClassDigest runs on the hash object. The
// static_cast is unchecked, so cls must be a SHAKE class; callers see to that by testing
// digestBits == 0 first.
TBytes ShakeDigest(TDECHashClass cls, const TPieces& pieces, std::uint16_t hashSize) {
  return ClassDigest(cls, pieces, [hashSize](TDECHash& hash) {
    static_cast<THash_ShakeBase&>(hash).SetHashSize(hashSize);
  });
}

TBytes MessageBytes(std::size_t n) { return RandomTestBytes(n, static_cast<std::uint32_t>(n + 7)); }

}  // namespace

TEST(HashSHA3, MatchesOpenSSLWholeAndSplit) {
  ForEachCodePath([](const char* path) {
    for (const TSha3Case& c : kCases) {
      if (c.openssl == nullptr) continue;
      const bool shake = c.digestBits == 0;
      for (std::size_t n : LengthsFor(c.cls)) {
        const TBytes data = MessageBytes(n);
        // SHAKE has no digest size of its own, so both sides are asked for 64 bytes. That fits in
        // one block of either rate, 168 or 136 bytes; longer outputs are left to ShakeOutputSizes.
        const TBytes expected =
            shake ? OpenSSLXof(c.openssl, data, 64) : OpenSSLDigest(c.openssl, data);
        for (const TPieces& pieces : WaysToFeed(data, RateBytes(c.cls))) {
          const TBytes actual = shake ? ShakeDigest(c.cls, pieces, 64) : ClassDigest(c.cls, pieces);
          // A failed ASSERT returns from this lambda only, which ends the current path rather than
          // the whole test function.
          ASSERT_EQ(actual, expected) << path << " " << c.cls->Name << " length " << n << " in "
                                      << pieces.size() << " pieces";
        }
      }
    }
  });
}

TEST(HashSHA3, ShakeOutputSizes) {
  ForEachCodePath([](const char* path) {
    for (const TSha3Case& c : kCases) {
      if (c.digestBits != 0) continue;
      const std::size_t rate = RateBytes(c.cls);
      for (std::size_t n : {std::size_t{0}, std::size_t{3}, rate, 1000 + rate}) {
        const TBytes data = MessageBytes(n);
        // The sizes around the rate bracket the point where squeezing needs another permutation,
        // and 3 * rate + 5 needs several (509 bytes for SHAKE128). 65535 is the largest size the
        // 16-bit parameter can hold.
        for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{32}, rate - 1, rate,
                                 rate + 1, 3 * rate + 5, std::size_t{10000}, std::size_t{65535}}) {
          EXPECT_EQ(ShakeDigest(c.cls, {data}, static_cast<std::uint16_t>(size)),
                    OpenSSLXof(c.openssl, data, size))
              << path << " " << c.cls->Name << " length " << n << " output " << size;
        }
      }
    }
  });
}

TEST(HashSHA3, KeccakMatchesPycryptodome) {
  // Every prefix of one random buffer up to three SHA3-224 blocks, and two long messages.
  const TBytes buffer = RandomTestBytes(3 * 144 + 2, 99);
  const TBytes longMessage = RandomTestBytes(100003, 98);
  std::ostringstream script;
  // The script prints one digest per line: for each digest size the 435 prefixes of the 434-byte
  // buffer, from empty to full, and then the long message. The reading loop below has no labels to
  // go by, so the order of the sizes here must stay that of the Keccak rows in kCases.
  script << "from Cryptodome.Hash import keccak\n"
         << "buf = bytes.fromhex('" << ToHex(buffer) << "')\n"
         << "long = bytes.fromhex('" << ToHex(longMessage) << "')\n"
         << "for bits in (224, 256, 384, 512):\n"
         << "    for n in range(len(buf) + 1):\n"
         << "        print(keccak.new(data=buf[:n], digest_bits=bits).hexdigest())\n"
         << "    print(keccak.new(data=long, digest_bits=bits).hexdigest())\n";
  // Python runs once, and its output is kept and read again for each code path.
  std::istringstream expected(RunPython(script.str()));
  ForEachCodePath([&](const char* path) {
    // Rewinds to the first digest. clear() must come before seekg, which does nothing while the
    // stream's failbit is set, as it would be after a path that ran out of lines.
    expected.clear();
    expected.seekg(0);
    for (const TSha3Case& c : kCases) {
      if (c.openssl != nullptr) continue;
      const std::size_t rate = RateBytes(c.cls);
      for (std::size_t n = 0; n <= buffer.size(); ++n) {
        std::string hex;
        // Stops when the script printed too little; otherwise the comparison would go on against
        // an empty string.
        ASSERT_TRUE(expected >> hex);
        for (const TPieces& pieces : WaysToFeed(TByteView(buffer).first(n), rate))
          ASSERT_EQ(ToHex(ClassDigest(c.cls, pieces)), hex)
              << path << " " << c.cls->Name << " length " << n << " in " << pieces.size();
      }
      std::string hex;
      ASSERT_TRUE(expected >> hex);
      EXPECT_EQ(ToHex(ClassDigest(c.cls, {longMessage})), hex) << path << " " << c.cls->Name;
    }
  });
}

TEST(HashSHA3, MessagesEndingInAPartialByte) {
  // FIPS 202: SHA-3 appends 01 and SHAKE 1111 to the message bits, Keccak nothing. Every
  // bit count 1..7 of the final byte, around the block boundary, through CalcBuffer and
  // through PaddingByte with Calc.
  ForEachCodePath([](const char* path) {
    for (const TSha3Case& c : kCases) {
      const std::size_t rate = RateBytes(c.cls);
      const bool shake = c.digestBits == 0;
      // 200 bytes exceed both SHAKE rates, so the output also runs past the first squeezed block.
      const std::size_t outputBytes = shake ? 200 : c.digestBits / 8;
      // The reference sponge adds no suffix of its own, so the domain bits are joined to the
      // message bits here.
      const std::vector<bool> domain = c.openssl == nullptr ? std::vector<bool>{}
                                       : shake              ? std::vector<bool>{1, 1, 1, 1}
                                                            : std::vector<bool>{0, 1};
      // rate - 1 is the hardest case: 7 final bits and the suffix 1111 make 11 bits, 3 more than
      // the last byte of the block can hold, so the suffix spills into a new block. With rate - 2
      // the same spill stays inside the block.
      for (std::size_t wholeBytes : {std::size_t{0}, std::size_t{5}, rate - 2, rate - 1, rate}) {
        // One byte more than wholeBytes, to hold the partial byte.
        const TBytes data = MessageBytes(wholeBytes + 1);
        for (std::uint8_t finalBits = 1; finalBits <= 7; ++finalBits) {
          std::vector<bool> bits = BitsOf(data, 8 * wholeBytes + finalBits);
          bits.insert(bits.end(), domain.begin(), domain.end());
          const TBytes expected =
              ReferenceSponge(bits, static_cast<unsigned>(8 * rate), outputBytes);

          const std::unique_ptr<TDECHash> hash = CreateHash(c.cls);
          if (shake)
            static_cast<THash_ShakeBase&>(*hash).SetHashSize(
                static_cast<std::uint16_t>(outputBytes));
          auto& bitHash = static_cast<TDECHashBit&>(*hash);
          // CalcBytes receives wholeBytes + 1 bytes, and this setting makes only finalBits bits of
          // the last one count.
          bitHash.SetFinalByteLength(finalBits);
          EXPECT_EQ(hash->CalcBytes(data), expected)
              << path << " " << c.cls->Name << " " << wholeBytes << " bytes + " << int{finalBits};

          // The second route gives Calc the whole bytes only and hands over the partial byte by
          // SetPaddingByte before Done. The bit count is not set again, so it has to outlast both
          // CalcBytes and Init.
          hash->Init();
          hash->Calc(data.data(), static_cast<std::int32_t>(wholeBytes));
          hash->SetPaddingByte(data[wholeBytes]);
          hash->Done();
          EXPECT_EQ(hash->DigestAsBytes(), expected) << path << " " << c.cls->Name;
        }
      }
    }
  });
}

TEST(HashSHA3, PublishedValues) {
  // A finalBits of 0 means that the last byte counts in full, as for ordinary byte messages.
  const auto digest = [](TDECHashClass cls, const std::string& text, std::uint8_t finalBits = 0) {
    const std::unique_ptr<TDECHash> hash = CreateHash(cls);
    static_cast<TDECHashBit&>(*hash).SetFinalByteLength(finalBits);
    return ToHex(hash->CalcBytes(AsView(text)));
  };
  EXPECT_EQ(digest(&THash_SHA3_256::ClassDesc, "abc"),
            "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
  EXPECT_EQ(digest(&THash_Keccak_256::ClassDesc, "abc"),
            "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
  // The 5-bit message 11001 of the NIST examples for FIPS 202.
  EXPECT_EQ(digest(&THash_SHA3_224::ClassDesc, "\x13", 5),
            "ffbad5da96bad71789330206dc6768ecaeb1b32dca6b3301489674ab");
  // Bits are counted from the low end of the byte: 0x13 is 00010011, so its first five are 1, 1,
  // 0, 0, 1.
  EXPECT_EQ(digest(&THash_SHA3_256::ClassDesc, "\x13", 5),
            "7b0047cf5a456882363cbf0fb05322cf65f4b7059a46365e830132e3b5d957af");
  // The two bytes 41 05 with three final bits hash 41 and then the bits 1, 0, 1.
  std::vector<bool> bits = BitsOf(AsView(std::string("\x41\x05", 2)), 11);
  // The SHA-3 suffix 01 brings the 11 message bits to 13. The rate below is 1600 - 2 * 256 = 1088
  // bits.
  bits.insert(bits.end(), {false, true});
  EXPECT_EQ(digest(&THash_SHA3_256::ClassDesc, "\x41\x05", 3),
            ToHex(ReferenceSponge(bits, 1088, 32)));

  THash_Shake128 shake;
  shake.SetHashSize(16);
  EXPECT_EQ(ToHex(shake.CalcBytes(AsView(std::string("abc")))), "5881092dd818bf5cf8a3ddb793fbcba7");
  // A longer SHAKE output begins with the shorter one, so the first 32 hex digits, 16 bytes, must
  // not change with the size.
  shake.SetHashSize(32);
  EXPECT_EQ(ToHex(shake.CalcBytes(AsView(std::string("abc")))).substr(0, 32),
            "5881092dd818bf5cf8a3ddb793fbcba7");
  EXPECT_EQ(shake.HashSize(), 32);
}

TEST(HashSHA3, ShakeOutputLength) {
  THash_Shake256 shake;
  EXPECT_EQ(shake.HashSize(), 0);
  EXPECT_TRUE(shake.CalcBytes(AsView(std::string("abc"))).empty());  // never set: no output
  // Zero is the value an object starts with, yet it cannot be set explicitly.
  ExpectError<EDECHashException>(
      [&] { shake.SetHashSize(0); },
      "Invalid Shake256 algorithm initialization parameters specified: HashSize must not be 0");
  // Set between Init and Done, the size counts for this message and survives Init.
  shake.Init();
  shake.Calc("abc", 3);
  shake.SetHashSize(20);
  shake.Done();
  const TBytes expected = OpenSSLXof("SHAKE256", AsView(std::string("abc")), 20);
  EXPECT_EQ(shake.DigestAsBytes(), expected);
  EXPECT_EQ(shake.CalcBytes(AsView(std::string("abc"))), expected);
  // The size belongs to the object, so code that knows only the class is told 0.
  EXPECT_EQ(HashDigestSize(&THash_Shake256::ClassDesc), 0u);
}

TEST(HashSHA3, AbsorbAfterDoneAndBeforeInit) {
  THash_SHA3_512 hash;
  EXPECT_THROW(hash.Calc("a", 1), EDECHashException);  // no Init yet: no sponge
  hash.Calc("a", 0);                                   // nothing to absorb, nothing checked
  hash.Init();
  hash.Calc("abc", 3);
  hash.Done();
  const TBytes digest = hash.DigestAsBytes();
  hash.Done();  // a second Done changes nothing
  EXPECT_EQ(hash.DigestAsBytes(), digest);
  // Done leaves the sponge squeezing, and absorbing more is refused until the next Init. Bits: 0
  // in the text shows that a partial byte was not the cause.
  ExpectError<EDECHashException>(
      [&] { hash.Calc("d", 1); },
      "Absorb: number of bits mod 8 <> 0 or squeezing active. Bits: 0, Squeezing: True");
  // Init makes the same object usable again, with nothing left over from the refused call.
  hash.Init();
  hash.Calc("abc", 3);
  hash.Done();
  EXPECT_EQ(hash.DigestAsBytes(), digest);
  EXPECT_EQ(digest, OpenSSLDigest("SHA3-512", AsView(std::string("abc"))));
}

namespace {
// A sponge of 800 bits rate: not a multiple of 64.
class THash_SHA3Odd : public THash_SHA3Base {
  DEC_CLASS_BODY(THash_SHA3Odd, THash_SHA3Base, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 32; }
  // 100 bytes are 800 bits, or 12.5 lanes of 64 bits. The capacity is what remains of the state,
  // 1600 - 800 = 800, and both figures appear in the error text.
  static std::uint32_t BlockSize() { return 100; }
};
}  // namespace
DEC_DEFINE_HASH_CLASS(THash_SHA3Odd, THash_SHA3Base);

TEST(HashSHA3, InvalidRateIsRefused) {
  THash_SHA3Odd hash;
  // Constructing the object succeeds; the rate is refused by Init.
  ExpectError<EDECHashException>(
      [&] { hash.Init(); },
      "Invalid SHA3 algorithm initialization parameters specified: rate: 800 capacity: 800");
}

TEST(HashSHA3, StreamChunksAreWholeBlocks) {
  THash_SHA3_512 hash;
  const TBytes data = RandomTestBytes(20000, 5);
  TMemoryStream stream(data);
  std::vector<std::int64_t> positions;
  TBytes digest;
  // The positions expected below are worked out from this chunk size, so a change to it should
  // fail here first.
  ASSERT_EQ(StreamChunkSize, 8192);
  hash.CalcStream(&stream, -1, digest,
                  [&](std::int64_t, std::int64_t position, TDECProgressState state) {
                    // Calls with another progress state are ignored, as only the positions reached
                    // while processing matter.
                    if (state == TDECProgressState::Processing) positions.push_back(position);
                  });
  // The chunk is rounded up to whole 72-byte blocks: 8192 / 72 is 113.8, so 114 blocks or 8208
  // bytes are read at a time. Two such chunks reach 16416, and the last takes the remaining 3584
  // bytes.
  EXPECT_EQ(positions, (std::vector<std::int64_t>{8208, 16416, 20000}));
  EXPECT_EQ(digest, OpenSSLDigest("SHA3-512", data));
}

TEST(HashSHA3, RegistryAndAuthentication) {
  // A class is found by its full name as well as by the name without the THash_ prefix.
  EXPECT_EQ(TDECHash::ClassByName("THash_SHA3_512"), &THash_SHA3_512::ClassDesc);
  EXPECT_EQ(TDECHash::ClassByName("Shake128"), &THash_Shake128::ClassDesc);
  // The abstract steps of the hierarchy must stay out of the lookup under either form of name.
  for (const char* name : {"THash_SHA3Base", "THash_ShakeBase", "SHA3Base"})
    EXPECT_THROW(TDECHash::ClassByName(name), EDECClassNotRegisteredException) << name;
  // HMAC reads the block size (the rate) from the class.
  const TBytes key = RandomTestBytes(200, 1), text = RandomTestBytes(300, 2);
  // The 200-byte key is longer than both block sizes, 136 and 72, so HMAC has to hash the key
  // before using it.
  for (const char* name : {"SHA3-256", "SHA3-512"}) {
    const TDECHashClass cls =
        std::string(name) == "SHA3-256" ? &THash_SHA3_256::ClassDesc : &THash_SHA3_512::ClassDesc;
    EXPECT_EQ(TDECHashAuthentication::HMAC(cls, key, text), OpenSSLHmac(name, key, text)) << name;
  }
}
