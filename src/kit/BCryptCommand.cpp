// bcrypt hash PASSWORD [--cost N] [--salt HEX]: the "$2a" crypt string of a password (a
// random salt when none is given); bcrypt check PASSWORD CRYPT: true or false.

#include <string>

#include "dec/core/DECRandom.h"
#include "dec/format/DECFormat.h"
#include "dec/hash/algorithms/HashBCrypt.h"
#include "kit/KitCommand.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace {

void RunBCrypt(const TKitArgs& args) {
  const std::string& action = args.Word(0);
  const TDECFormatClass bsd = &TFormat_BCryptBSD::ClassDesc;
  THash_BCrypt hash;
  if (AsciiSameText(action, "hash") && args.WordCount() == 2) {
    const std::int64_t cost = args.NumberValue("--cost").value_or(10);
    if (cost < THash_BCrypt::MinCost() || cost > THash_BCrypt::MaxCost()) hash.SetCost(0);
    const TBytes salt = args.HexValue("--salt").value_or(RandomBytes(16));
    hash.SetSalt(salt);  // refuses a salt that is not 16 bytes
    const TBytes saltText = bsd->Encode(salt);
    WriteLine(hash.GetDigestInCryptFormat(args.Word(1), std::to_string(cost),
                                          std::string(saltText.begin(), saltText.end()), false,
                                          bsd));
  } else if (AsciiSameText(action, "check") && args.WordCount() == 3) {
    WriteLine(hash.IsValidPassword(args.Word(1), args.Word(2), bsd) ? "true" : "false");
  } else {
    throw Exception(
        "usage: bcrypt hash PASSWORD [--cost N] [--salt HEX] | bcrypt check PASSWORD CRYPT");
  }
}

constexpr std::string_view kValueOptions[] = {"--cost", "--salt"};
constexpr std::size_t kPasswordWord[] = {1};
const bool kRegistered = RegisterKitCommand(
    {"bcrypt",
     "bcrypt hash PASSWORD [--cost N] [--salt HEX] | bcrypt check PASSWORD CRYPT",
     2,
     3,
     kValueOptions,
     {},
     RunBCrypt,
     kPasswordWord});

}  // namespace
