/*
 * Checks a class registry that finds its entries by name or by identity, lists them in the order
 * they were added and refuses the same class twice. The tests that need a list build their own and
 * fill it with pointers to the constant descriptors below, so none depends on what another
 * registered. Failed lookups are judged by the exception type and, where the text matters, by the
 * exact message.
 */
#include <gtest/gtest.h>

#include <string>

#include "dec/core/DECBaseClass.h"
#include "support/Raised.h"

namespace {

// Stand-ins for registered classes; the registry only reads names and identities.
constexpr TDECClassDesc kRoot{"TDECCipher", nullptr, TDECFamily::Cipher, nullptr};
constexpr TDECClassDesc kAES{"TCipher_AES", &kRoot, TDECFamily::Cipher, nullptr};
constexpr TDECClassDesc kSHA3{"THash_SHA3_256", nullptr, TDECFamily::Hash, nullptr};
constexpr TDECClassDesc kSHA256{"THash_SHA256", nullptr, TDECFamily::Hash, nullptr};
constexpr TDECClassDesc kNoUnderscore{"Plain", nullptr, TDECFamily::Hash, nullptr};

std::string NotRegisteredMessage(const TDECClassList& list, const std::string& name) {
  return Raised([&] { list.ClassByName(name); }).Message;
}

TEST(DECClassList, IdentitiesAreTheWorkedValues) {
  EXPECT_EQ(kAES.Identity(), 0xE84F910E);
  EXPECT_EQ(kSHA256.Identity(), 0x9EE7F031);
  // Neither letter case nor the parent enters the identity: this descriptor has no parent, while
  // kAES has kRoot.
  constexpr TDECClassDesc lower{"tcipher_aes", nullptr, TDECFamily::Cipher, nullptr};
  EXPECT_EQ(lower.Identity(), kAES.Identity());
}

TEST(DECClassList, ShortNamesMatchShortNamesAndFullNamesFullNames) {
  TDECClassList ciphers;
  ciphers.Add(&kAES);
  for (const char* name : {"AES", "aes", "TCipher_AES", "tCIPHER_aes"})
    EXPECT_EQ(ciphers.ClassByName(name), &kAES) << name;

  TDECClassList hashes;
  hashes.Add(&kSHA3);
  hashes.Add(&kNoUnderscore);
  EXPECT_EQ(hashes.ClassByName("THash_SHA3_256"), &kSHA3);
  EXPECT_EQ(hashes.ClassByName("plain"), &kNoUnderscore);
  // Leaving the prefix off works for AES, but not where the remainder still holds an underscore:
  // SHA3_256 does not find THash_SHA3_256.
  EXPECT_EQ(NotRegisteredMessage(hashes, "SHA3_256"), "Class SHA3_256 is not registered");
  EXPECT_EQ(NotRegisteredMessage(hashes, "AES"), "Class AES is not registered");
  EXPECT_EQ(NotRegisteredMessage(hashes, ""), "Class  is not registered");
  EXPECT_EQ(NotRegisteredMessage(ciphers, "THash_SHA3_256"),
            "Class THash_SHA3_256 is not registered");
}

TEST(DECClassList, IdentityLookupAndItsMessage) {
  TDECClassList ciphers;
  ciphers.Add(&kAES);
  EXPECT_EQ(ciphers.ClassByIdentity(0xE84F910E), &kAES);
  ExpectError<EDECClassNotRegisteredException>([&] { ciphers.ClassByIdentity(1); },
                                               "Class 00000001 is not registered");
  // The low 32 bits equal the identity of kAES, so a lookup that cut its argument to 32 bits would
  // wrongly find that class.
  EXPECT_THROW(ciphers.ClassByIdentity(0x1E84F910E), EDECClassNotRegisteredException);
}

TEST(DECClassList, KeepsRegistrationOrderAndRefusesDuplicates) {
  TDECClassList list;
  list.Add(&kSHA256);
  list.Add(&kAES);
  list.Add(&kSHA3);
  EXPECT_THROW(list.Add(&kAES), EDECException);
  EXPECT_EQ(list.GetClassList(),
            (std::vector<std::string>{"THash_SHA256", "TCipher_AES", "THash_SHA3_256"}));
  list.Remove(&kAES);
  list.Remove(&kAES);  // nothing left to remove
  EXPECT_EQ(list.GetClassList(), (std::vector<std::string>{"THash_SHA256", "THash_SHA3_256"}));
}

}  // namespace
