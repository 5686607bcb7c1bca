// bcrypt and the password hash base: crypt strings against python3-bcrypt, password checks,
// the crypt-identity lookup and every refusal.
#include <gtest/gtest.h>

#include <sstream>

#include "dec/format/DECFormat.h"
#include "dec/hash/algorithms/HashBCrypt.h"
#include "support/PythonOracle.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

namespace {

// The same text format serves the salt and the hash part of a crypt string, so every call here
// passes it.
const TDECFormatClass kBSD = &TFormat_BCryptBSD::ClassDesc;

// Six bits go into each character without padding: a 16-byte salt gives 22 characters and a
// 23-byte digest gives 31.
std::string SaltText(TByteView salt) {
  const TBytes text = kBSD->Encode(salt);
  return std::string(text.begin(), text.end());
}

struct TCryptCase {
  std::string Password;
  int Cost;
  std::uint32_t SaltSeed;
};

// One Python process computes all the expected strings. The script prints one line per case in
// table order, and the second loop reads them back in that order, so both loops must walk the
// cases alike.
TEST(BCrypt, CryptStringsMatchPythonBcrypt) {
  // 72 bytes is the longest password the class accepts; the refusal test tries 73.
  const std::string longest(72, 'x');
  const std::vector<TCryptCase> cases = {{"", 4, 1},
                                         {"a", 4, 2},
                                         {"password", 5, 3},
                                         {"U*U", 6, 4},
                                         {"\xc3\xa4\xc3\xb6\xc3\xbc", 4, 5},
                                         {longest, 4, 6},
                                         {"0123456789", 7, 7}};
  std::ostringstream script;
  script << "import bcrypt\n";
  std::vector<std::string> salts;
  for (const auto& c : cases) {
    salts.push_back(SaltText(RandomTestBytes(16, c.SaltSeed)));
    char setting[16];
    std::snprintf(setting, sizeof setting, "$2a$%02d$", c.Cost);
    // The password travels as hex, so the empty one and the non-ASCII bytes reach Python
    // unchanged, with no quoting in the script.
    script << "print(bcrypt.hashpw(bytes.fromhex('" << ToHex(AsView(c.Password)) << "'), b'"
           << setting << salts.back() << "').decode())\n";
  }
  std::istringstream expected(RunPython(script.str()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string line;
    std::getline(expected, line);
    THash_BCrypt hash;
    // The cost goes in as plain decimal text, such as "4", and comes out as two digits in
    // "$2a$04$".
    const std::string crypt = hash.GetDigestInCryptFormat(
        cases[i].Password, std::to_string(cases[i].Cost), salts[i], false, kBSD);
    // 7 characters of identity and cost, 22 of salt and 31 of hash make 60.
    EXPECT_EQ(crypt.size(), 60u);
    EXPECT_EQ(crypt, line) << "case " << i;
    // Checks the line Python printed, not the string made above, so validation is tested on
    // foreign output too.
    EXPECT_TRUE(hash.IsValidPassword(cases[i].Password, line, kBSD)) << "case " << i;
  }
}

TEST(BCrypt, DigestOfSaltAndPasswordIsTheCryptStringsHashPart) {
  const TBytes salt = RandomTestBytes(16, 9);
  const std::string crypt = RunPython("import bcrypt\nprint(bcrypt.hashpw(b'secret', b'$2a$04$" +
                                      SaltText(salt) + "').decode())\n");
  THash_BCrypt hash;
  // Cost and salt have to be in place before CalcBytes, which takes just the password.
  hash.SetCost(4);
  hash.SetSalt(salt);
  const TBytes digest = hash.CalcBytes(AsView(std::string("secret")));
  EXPECT_EQ(digest.size(), 23u);
  // The hash part starts at 29, after the 7-character setting and the 22-character salt.
  EXPECT_EQ(SaltText(digest), crypt.substr(29, 31));
  EXPECT_TRUE(hash.Salt().empty());  // finishing wipes the salt
  // With the salt gone, a second calculation is refused until SetSalt is called again.
  EXPECT_THROW(hash.CalcBytes(AsView(std::string("secret"))), EDECHashException);
}

TEST(BCrypt, IsValidPasswordRejectsOtherPasswordsAndMalformedData) {
  THash_BCrypt hash;
  const std::string salt = SaltText(RandomTestBytes(16, 10));
  const std::string crypt = hash.GetDigestInCryptFormat("right", "4", salt, false, kBSD);
  EXPECT_EQ(crypt.substr(0, 7), "$2a$04$");
  EXPECT_TRUE(hash.IsValidPassword("right", crypt, kBSD));
  EXPECT_FALSE(hash.IsValidPassword("wrong", crypt, kBSD));
  // One character short and one too many are both refused, so the length must match exactly.
  EXPECT_FALSE(hash.IsValidPassword("right", crypt.substr(0, 59), kBSD));
  EXPECT_FALSE(hash.IsValidPassword("right", crypt + ".", kBSD));
  std::string otherId = crypt;
  // Index 2 is the letter in "$2a$", so the string now claims "$2b$". Salt and hash are unchanged,
  // and the foreign identity alone makes the check fail.
  otherId[2] = 'b';
  EXPECT_FALSE(hash.IsValidPassword("right", otherId, kBSD));
}

TEST(BCrypt, ParametersAndTheirRefusals) {
  THash_BCrypt hash;
  EXPECT_EQ(hash.Cost(), 10);
  EXPECT_EQ(hash.CryptParameterText("5"), "$05");
  EXPECT_EQ(hash.CryptParameterText("12"), "$12");
  const std::string costMessage = "Specified cost factor must be in the range of 4-31";
  EXPECT_EQ(Raised([&] { hash.SetCost(3); }).Message, costMessage);
  EXPECT_EQ(Raised([&] { hash.SetCost(32); }).Message, costMessage);
  // A refused cost leaves the earlier one in force.
  EXPECT_EQ(hash.Cost(), 10);
  EXPECT_EQ(Raised([&] { hash.SetSalt(TBytes(17)); }).Message,
            "Maximum allowed salt length (16 byte) exceeded");
  EXPECT_EQ(Raised([&] { hash.SetSalt(TBytes(15)); }).Message,
            "Minumum allowed salt length (16 byte) exceeded");
  // Both SetSalt calls above were refused, so the salt is still empty and the message is about the
  // salt, not the four-byte password.
  EXPECT_EQ(Raised([&] { hash.CalcBytes(TBytes(4)); }).Message,
            "Length of specified salt value must be between 16 and 16 bytes");
  // A valid salt is needed here, or the missing salt would be reported before the password length.
  hash.SetSalt(TBytes(16));
  EXPECT_EQ(Raised([&] { hash.CalcBytes(TBytes(73)); }).Message,
            "Password to be hashed is too long. Max. length: 72 bytes");
  EXPECT_EQ(Raised([&] {
              hash.GetDigestInCryptFormat("pw", "x1", SaltText(TBytes(16)), false, kBSD);
            }).Message,
            "'x1' is not a valid integer value");
}

// The lookup accepts the identity with or without its dollar sign and in either case, and raises
// for an unknown one instead of returning null.
TEST(PasswordHash, ClassByCryptIdentityIgnoresCaseAndTheDollar) {
  for (const char* id : {"$2a", "2a", "$2A", "2A"})
    EXPECT_EQ(TDECPasswordHash::ClassByCryptIdentity(id), &THash_BCrypt::ClassDesc) << id;
  EXPECT_EQ(Raised([] { TDECPasswordHash::ClassByCryptIdentity("2y"); }).Message,
            "No class for crypt ID 2y registered");
  EXPECT_TRUE(HashIsPasswordHash(&THash_BCrypt::ClassDesc));
}

}  // namespace
