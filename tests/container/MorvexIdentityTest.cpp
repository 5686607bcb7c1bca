#include <gtest/gtest.h>

#include <string>

#include "container/MorvexIdentity.h"
#include "dec/cipher/DECBaseClass.h"

namespace {

TEST(MorvexIdentity, WorkedValuesOfEverySubFormat) {
  const struct {
    std::int64_t Base;
    const char* Name;
    bool Legacy;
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
      EXPECT_EQ(MV_DEC_Identity(base, current, true), MV_DEC_Identity(base, old, false));
      EXPECT_NE(MV_DEC_Identity(base, current, false), MV_DEC_Identity(base, old, false));
    }
}

TEST(MorvexIdentity, ClassesUnknownToOldSubFormatsHaveNoLegacyIdentity) {
  for (const char* name : {"THash_SHA3_512", "TCipher_AES128", "TCipher_XTEA", "tcipher_aes",
                           "TCIPHER_RIJNDAEL", "", "THash_SHA0 "})
    EXPECT_EQ(MV_DEC_Identity(FormatIdentityBase[3], name, true), -1) << name;
  EXPECT_FALSE(MV_DEC_IsLegacyClassName("THash_SHA0"));  // only through its alias
  EXPECT_TRUE(MV_DEC_IsLegacyClassName("THash_Whirlpool1"));
}

TEST(MorvexIdentity, OnlyTheLowBitsOfTheBaseCount) {
  EXPECT_EQ(MV_DEC_Identity(0x7FFFFFFF1259D82A, "TCipher_AES", false), 0x988B2D75);
  EXPECT_EQ(MV_DEC_Identity(-1, "TCipher_AES", false),
            MV_DEC_Identity(0xFFFFFFFF, "TCipher_AES", false));
}

}  // namespace
