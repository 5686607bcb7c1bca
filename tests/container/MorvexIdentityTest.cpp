/*
 * Pins down the 32-bit numbers by which a container names its cipher and hash classes, and the
 * lookup from such a number back to a registered class. A number depends on a sub-format base and
 * a class name; with the legacy flag, a current name yields the number of its old name. The lookup
 * takes the same base and flag, and finds the class only when both match those the number was made
 * with. Expected classes are fetched by name from the registry, so some checks depend on what is
 * linked in.
 */
#include <gtest/gtest.h>

#include <string>

#include "container/MorvexIdentity.h"
#include "dec/cipher/DECCipherBase.h"
#include "dec/core/DECBaseClass.h"
#include "dec/hash/DECHashBase.h"
#include "platform/Exceptions.h"
#include "support/Raised.h"

namespace {

TEST(MorvexIdentity, WorkedValuesOfEverySubFormat) {
  const struct {
    std::int64_t Base;
    const char* Name;
    bool Legacy;
    // Signed 64 bits keep an identity above 0x7FFFFFFF positive and leave -1 free to mean that
    // there is none. In a signed 32-bit field, 0xE84F910E would turn negative and look like a
    // missing identity.
    std::int64_t Identity;
  } cases[] = {
      {IdentityBase, "TCipher_AES", false, 0xE84F910E},
      {IdentityBase, "THash_SHA256", false, 0x9EE7F031},
      {FormatIdentityBase[5], "TCipher_AES", false, 0x988B2D75},
      {FormatIdentityBase[5], "THash_SHA3_512", false, 0x6792C1A1},
      {FormatIdentityBase[5], "THash_SHA512", false, 0x886D5BD2},
      {FormatIdentityBase[4], "TCipher_AES", false, 0x988B2D75},
      {FormatIdentityBase[3], "TCipher_AES", true, 0x40D68F4D},
      {FormatIdentityBase[3], "TCipher_Rijndael", true, 0x40D68F4D},
      {FormatIdentityBase[3], "THash_SHA512", true, 0x40C75841},
      {FormatIdentityBase[2], "THash_SHA1", true, 0xD51DD8F0},
      {FormatIdentityBase[2], "THash_SHA0", true, 0x0E9D4F7C},
      {FormatIdentityBase[2], "THash_SHA", true, 0x0E9D4F7C},
      {FormatIdentityBase[0], "TCipher_Rijndael", true, 0xFDA1E273},
      {FormatIdentityBase[0], "TCipher_AES", true, 0xFDA1E273},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MV_DEC_Identity(c.Base, c.Name, c.Legacy), c.Identity) << c.Name;
}

TEST(MorvexIdentity, AliasesReachTheOldNames) {
  const std::pair<const char*, const char*> aliases[] = {{"THash_SHA0", "THash_SHA"},
                                                         {"THash_Whirlpool0", "THash_Whirlpool"},
                                                         {"TCipher_AES", "TCipher_Rijndael"},
                                                         {"TCipher_Magma", "TCipher_Gost"}};
  for (std::int64_t base : FormatIdentityBase)
    for (const auto& [current, old] : aliases) {
      // The old name goes in without the flag, so the right side is the plain value of that text.
      // Equality shows that the flag changes which name is used, not how the value is computed
      // from it.
      EXPECT_EQ(MV_DEC_Identity(base, current, true), MV_DEC_Identity(base, old, false));
      // Without the flag the two names must stay apart; if they did not, the check above would
      // hold even with no alias at work.
      EXPECT_NE(MV_DEC_Identity(base, current, false), MV_DEC_Identity(base, old, false));
    }
}

// Names match exactly: other case, a trailing blank or an empty string gives -1. An alias does not
// extend to longer names either, so TCipher_AES has an old identity and TCipher_AES128 has none.
TEST(MorvexIdentity, ClassesUnknownToOldSubFormatsHaveNoLegacyIdentity) {
  for (const char* name : {"THash_SHA3_512", "TCipher_AES128", "TCipher_XTEA", "tcipher_aes",
                           "TCIPHER_RIJNDAEL", "", "THash_SHA0 "})
    EXPECT_EQ(MV_DEC_Identity(FormatIdentityBase[3], name, true), -1) << name;
  EXPECT_FALSE(MV_DEC_IsLegacyClassName("THash_SHA0"));  // only through its alias
  EXPECT_TRUE(MV_DEC_IsLegacyClassName("THash_Whirlpool1"));
}

TEST(MorvexIdentity, OnlyTheLowBitsOfTheBaseCount) {
  // The low 32 bits are 0x1259D82A, which gives the value expected above for
  // FormatIdentityBase[5]; the upper half 0x7FFFFFFF has no effect.
  EXPECT_EQ(MV_DEC_Identity(0x7FFFFFFF1259D82A, "TCipher_AES", false), 0x988B2D75);
  // A base that was sign-extended to 64 bits must give the same identity as the unsigned one.
  EXPECT_EQ(MV_DEC_Identity(-1, "TCipher_AES", false),
            MV_DEC_Identity(0xFFFFFFFF, "TCipher_AES", false));
}

}  // namespace

namespace {

TEST(MorvexIdentityLookup, FindsRegisteredClassesByTheirContainerIdentity) {
  // With false as the last argument a failed lookup raises, so an unregistered class cannot pass
  // here as two equal null pointers.
  EXPECT_EQ(MV_DEC_CipherById(FormatIdentityBase[5], 0x988B2D75, false, false),
            static_cast<TDECCipherClass>(FindKnownClass("TCipher_AES")));
  EXPECT_EQ(MV_DEC_HashById(FormatIdentityBase[5], 0x886D5BD2, false, false),
            static_cast<TDECHashClass>(FindKnownClass("THash_SHA512")));
  EXPECT_EQ(MV_DEC_HashById(FormatIdentityBase[3], 0x40C75841, true, false),
            static_cast<TDECHashClass>(FindKnownClass("THash_SHA512")));
  EXPECT_EQ(MV_DEC_HashById(FormatIdentityBase[2], 0x0E9D4F7C, true, false),
            static_cast<TDECHashClass>(FindKnownClass("THash_SHA0")));
  // TCipher_Rijndael is not registered: its old identity reaches TCipher_AES.
  EXPECT_EQ(MV_DEC_CipherById(FormatIdentityBase[0], 0xFDA1E273, true, true),
            static_cast<TDECCipherClass>(FindKnownClass("TCipher_AES")));
  EXPECT_EQ(MV_DEC_HashById(FormatIdentityBase[5], 0x6792C1A1, false, false),
            static_cast<TDECHashClass>(FindKnownClass("THash_SHA3_512")));
}

TEST(MorvexIdentityLookup, EveryRegisteredClassIsFoundUnderItsOwnIdentity) {
  for (std::int64_t base : FormatIdentityBase)
    for (bool legacy : {false, true}) {
      for (const auto& [id, cls] : TDECHash::ClassList().Entries()) {
        const std::int64_t identity = MV_DEC_Identity(base, cls->Name, legacy);
        // The lookup must return null on a miss here, because identity can be -1. The equality
        // below also needs identities to be unique: if two hashes shared one, the lookup would
        // fail for one of them.
        const TDECHashClass found = MV_DEC_HashById(base, identity, legacy, true);
        if (identity < 0)
          EXPECT_EQ(found, nullptr) << cls->Name;
        else
          EXPECT_EQ(found, cls) << cls->Name;
      }
      for (const auto& [id, cls] : TDECCipher::ClassList().Entries()) {
        const std::int64_t identity = MV_DEC_Identity(base, cls->Name, legacy);
        const TDECCipherClass found = MV_DEC_CipherById(base, identity, legacy, true);
        // Null when that base class is not registered; then the identity alone decides what is
        // expected.
        const TDECClass legacyBase = FindKnownClass("TCipher_HlxMorvexOldCipher");
        // Descendants of the old base class can have an identity, yet the lookup must not hand
        // them out. Only inequality is checked, since the result may be null.
        if (identity < 0 || (legacyBase != nullptr && cls->InheritsFrom(legacyBase)))
          EXPECT_NE(found, cls) << cls->Name;
        else
          EXPECT_EQ(found, cls) << cls->Name;
      }
    }
}

// The messages print both numbers as eight uppercase hex digits, so 1 becomes 0x00000001. The last
// two checks need a 64-bit comparison: there -1 differs from 0xFFFFFFFF (4294967295), while in 32
// bits they would be equal.
TEST(MorvexIdentityLookup, NoMatchIsNullOrTheMessage) {
  EXPECT_EQ(MV_DEC_HashById(FormatIdentityBase[5], 1, false, true), nullptr);
  ExpectError<Exception>([&] { MV_DEC_HashById(FormatIdentityBase[5], 1, false, false); },
                         "Hash ID 0x00000001 with base 0x1259D82A not found");
  ExpectError<Exception>([&] { MV_DEC_CipherById(FormatIdentityBase[2], 0xABCDEF12, true, false); },
                         "Cipher ID 0xABCDEF12 with base 0x84671842 not found");
  // Classes without an old identity never match the stored all-ones value.
  EXPECT_EQ(MV_DEC_CipherById(FormatIdentityBase[3], 0xFFFFFFFF, true, true), nullptr);
  EXPECT_EQ(MV_DEC_HashById(FormatIdentityBase[3], 0xFFFFFFFF, true, true), nullptr);
}

TEST(MorvexIdentityLookup, OldSubFormatsUseTheEarlierAlgorithmVariants) {
  const std::pair<const char*, const char*> variants[] = {
      {"TCipher_SCOP", "TCipher_SCOP_DEC52"},
      {"TCipher_Shark", "TCipher_Shark_DEC52"},
      {"TCipher_TEAN", "TCipher_XTEA_DEC52"},
  };
  for (const auto& [current, earlier] : variants) {
    const auto cls = static_cast<TDECCipherClass>(FindKnownClass(current));
    const auto variant = static_cast<TDECCipherClass>(FindKnownClass(earlier));
    if (cls == nullptr || variant == nullptr) continue;  // not linked into this build yet
    EXPECT_EQ(MV_DEC_LegacyCipherVariant(cls), variant) << current;
  }
  // Exact classes only: descendants and everything else stay as they are.
  for (const char* name : {"TCipher_AES", "TCipher_AES256", "TCipher_XTEA", "TCipher_Null"})
    if (const auto cls = static_cast<TDECCipherClass>(FindKnownClass(name))) {
      // A cipher without an earlier variant comes back as itself, not as null.
      EXPECT_EQ(MV_DEC_LegacyCipherVariant(cls), cls) << name;
    }
}

TEST(MorvexIdentityLookup, ObjectIdentifierLine) {
  EXPECT_EQ(Morvex4X_Oid(fvMv50), "1.3.6.1.4.1.61947.2.2.1.4.4");
  EXPECT_EQ(Morvex4X_Oid(fvMv51), "1.3.6.1.4.1.61947.2.2.1.4.5");
  const std::string line = Morvex4X_OidLine(fvMv51);
  // One leading character, 27 of identifier, the bracket, CR and LF make 31. The size is asserted
  // first because substr(27) throws on a line shorter than 27.
  ASSERT_EQ(line.size(), 31u);
  EXPECT_EQ(line.substr(27), "5]\r\n");
}

}  // namespace
