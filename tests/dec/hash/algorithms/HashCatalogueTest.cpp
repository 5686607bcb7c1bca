// The catalogue as a whole: registration of the classes and HMAC and KDFx over every
// registered hash, each checked against the equations written out over the class's digest.
#include <gtest/gtest.h>

#include "dec/hash/DECHash.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/ByteOrder.h"
#include "support/CatalogueOracles.h"
#include "support/OpenSSLOracle.h"
#include "support/TestSupport.h"

namespace {

TBytes BE32(std::uint32_t v) {
  TBytes b(4);
  StoreBE32(b.data(), v);
  return b;
}

// A hashed key longer than the block (Sapphire: 64 digest bytes, block 1) is used whole.
TBytes ReferenceHmac(TDECHashClass cls, TBytes key, TByteView text) {
  const std::size_t block = HashBlockSize(cls);
  if (key.size() > block) key = ClassDigest(cls, {key});
  key.resize(std::max(key.size(), block), 0);
  TBytes ipad(key), opad(key);
  for (auto& b : ipad) b ^= 0x36;
  for (auto& b : opad) b ^= 0x5c;
  const TBytes inner = ClassDigest(cls, {ipad, text});
  return ClassDigest(cls, {opad, inner});
}

// Fed field by field, one Calc each: HAVAL's digest depends on how its input was split.
TBytes ReferenceKdfx(TDECHashClass cls, TByteView data, TByteView seed, std::size_t size,
                     std::uint32_t index) {
  TBytes r;
  for (std::uint32_t k = 0; k < size; ++k) {
    const TBytes count = BE32(k), indexField = BE32(index),
                 seedSize = BE32(static_cast<std::uint32_t>(seed.size())),
                 dataSize = BE32(static_cast<std::uint32_t>(data.size()));
    const TBytes x = ClassDigest(cls, {count, r, indexField, seedSize, seed, dataSize, data});
    std::uint8_t folded = 0;
    for (auto b : x) folded ^= b;
    r.push_back(folded);
  }
  return r;
}

// Every registered class with a digest; the password hashes need a salt for every message
// and have no HMAC of their own.
std::vector<TDECHashClass> MessageHashes() {
  std::vector<TDECHashClass> classes;
  for (const auto& [identity, cls] : TDECHash::ClassList().Entries()) {
    const auto hash = static_cast<TDECHashClass>(cls);
    if (HashDigestSize(hash) > 0 && !HashIsPasswordHash(hash)) classes.push_back(hash);
  }
  return classes;
}

TEST(HashCatalogue, HmacAndKdfxWorkOverEveryRegisteredHash) {
  const TBytes text = RandomTestBytes(300, 20);
  const TBytes seed = RandomTestBytes(32, 21);
  for (TDECHashClass cls : MessageHashes()) {
    for (std::size_t keySize : {std::size_t{0}, std::size_t{HashBlockSize(cls)},
                                std::size_t{HashBlockSize(cls) + 1}, std::size_t{200}}) {
      const TBytes key = RandomTestBytes(keySize, 22);
      EXPECT_EQ(TDECHashAuthentication::HMAC(cls, key, text), ReferenceHmac(cls, key, text))
          << cls->Name << " key of " << keySize << " bytes";
    }
    EXPECT_EQ(TDECHashAuthentication::KDFx(cls, text, seed, 40, 1),
              ReferenceKdfx(cls, text, seed, 40, 1))
        << cls->Name;
  }
}

TEST(HashCatalogue, HmacAgreesWithOpenSSLWhereItHasTheHash) {
  const TBytes key = RandomTestBytes(100, 23), text = RandomTestBytes(1000, 24);
  for (const auto& [name, openssl] :
       {std::pair{"THash_MD5", "MD5"}, std::pair{"THash_RipeMD160", "RIPEMD160"}}) {
    EXPECT_EQ(TDECHashAuthentication::HMAC(TDECHash::ClassByName(name), key, text),
              OpenSSLHmac(openssl, key, text))
        << name;
  }
}

TEST(HashCatalogue, ClassesAreRegisteredInTheCataloguesOrder) {
  const std::vector<std::string> expected = {
      "THash_MD2",        "THash_MD4",        "THash_MD5",        "THash_RipeMD128",
      "THash_RipeMD160",  "THash_RipeMD256",  "THash_RipeMD320",  "THash_SHA0",
      "THash_SHA1",       "THash_SHA224",     "THash_SHA256",     "THash_SHA384",
      "THash_SHA512",     "THash_SHA3_224",   "THash_SHA3_256",   "THash_SHA3_384",
      "THash_SHA3_512",   "THash_Keccak_224", "THash_Keccak_256", "THash_Keccak_384",
      "THash_Keccak_512", "THash_Shake128",   "THash_Shake256",   "THash_Haval128",
      "THash_Haval160",   "THash_Haval192",   "THash_Haval224",   "THash_Haval256",
      "THash_Tiger",      "THash_Panama",     "THash_Whirlpool1", "THash_Whirlpool0",
      "THash_WhirlpoolT", "THash_Square",     "THash_Snefru128",  "THash_Snefru256",
      "THash_Sapphire",   "THash_BCrypt"};
  EXPECT_EQ(TDECHash::ClassList().GetClassList(), expected);
  for (const char* hidden : {"THashBaseHaval", "THashBaseSnefru", "THashBaseWhirlpool"})
    EXPECT_THROW(TDECHash::ClassByName(hidden), EDECClassNotRegisteredException) << hidden;
}

}  // namespace
