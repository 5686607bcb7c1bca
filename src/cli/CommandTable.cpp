/*
 * Maps a command word and its argument count to the row that tells the dispatcher what to check,
 * run and print. The table is constant, so the pointer FindCommand returns stays valid for the
 * whole run. A null result makes the dispatcher show the help listing.
 */
#include "cli/CommandTable.h"

#include "cli/CliMessages.h"
#include "cli/CommandHandlers.h"
#include "platform/AsciiText.h"

namespace {

using enum TExistenceCheck;
using enum TSecretArgument;

constexpr TCliCommand kCommands[] = {
    {"MV10_EnCrypt", 3, File, RunMV10Encrypt, SInfoLegacyEncrypt},
    {"MV10_DeCrypt", 3, File, RunMV10Decrypt, SInfoLegacyDecrypt},
    {"MV20_EnCrypt", 3, File, RunMV20Encrypt, SInfoLegacyEncrypt},
    {"MV20_DeCrypt", 3, File, RunMV20Decrypt, SInfoLegacyDecrypt},
    {"MV21_EnCrypt", 4, File, RunMV21Encrypt, SInfoLegacyEncrypt, Key},
    {"MV21_DeCrypt", 4, File, RunMV21Decrypt, SInfoLegacyDecrypt, Key},
    {"MV22_EnCrypt", 4, File, RunMV22Encrypt, SInfoLegacyEncrypt, Key},
    {"MV22_DeCrypt", 4, File, RunMV22Decrypt, SInfoLegacyDecrypt, Key},
    {"MV30_EnCrypt", 4, File, RunMV30Encrypt, SInfoLegacyEncrypt, NewPassword},
    {"MV30_DeCrypt", 4, File, RunMV30Decrypt, SInfoLegacyDecrypt, Password},
    {"MV32_EnCrypt", 4, File, RunMV32Encrypt, SInfoLegacyEncrypt, NewPassword},
    {"MV32_DeCrypt", 4, File, RunMV32Decrypt, SInfoLegacyDecrypt, Password},
    {"MV50_EnCrypt", 4, None, RunMV50Encrypt, nullptr, NewPassword},
    {"MV50_EnCrypt+", 4, None, RunMV50EncryptWithMetadata, nullptr, NewPassword},
    {"MV50_DeCrypt", 4, File, RunMV50Decrypt, nullptr, Password},
    {"MV50_FileInfo", 2, File, RunMV50FileInfo, nullptr},
    {"DeleteFile", 2, File, RunDeleteFile, nullptr},
    {"DeleteFolder", 2, Directory, RunDeleteFolder, nullptr},
};

}  // namespace

const TCliCommand* FindCommand(const std::string& word, int argumentCount) {
  // Word and count must both match: "mv10_encrypt" with count 3 finds the first row, while the
  // same word with count 4 finds none and is treated like an unknown command.
  for (const TCliCommand& command : kCommands)
    if (command.ArgumentCount == argumentCount && AsciiSameText(command.Word, word))
      return &command;
  return nullptr;
}
