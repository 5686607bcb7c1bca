#include "cli/CommandTable.h"

#include "cli/CliMessages.h"
#include "cli/FileCommands.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace {

using enum TExistenceCheck;

constexpr TCliCommand kCommands[] = {
    {"MV10_EnCrypt", 3, File, nullptr, OperationNotAvailable, SInfoLegacyEncrypt},
    {"MV10_DeCrypt", 3, File, nullptr, OperationNotAvailable, SInfoLegacyDecrypt},
    {"MV20_EnCrypt", 3, File, nullptr, OperationNotAvailable, SInfoLegacyEncrypt},
    {"MV20_DeCrypt", 3, File, nullptr, OperationNotAvailable, SInfoLegacyDecrypt},
    {"MV21_EnCrypt", 4, File, nullptr, OperationNotAvailable, SInfoLegacyEncrypt},
    {"MV21_DeCrypt", 4, File, nullptr, OperationNotAvailable, SInfoLegacyDecrypt},
    {"MV22_EnCrypt", 4, File, nullptr, OperationNotAvailable, SInfoLegacyEncrypt},
    {"MV22_DeCrypt", 4, File, nullptr, OperationNotAvailable, SInfoLegacyDecrypt},
    {"MV30_EnCrypt", 4, File, nullptr, OperationNotAvailable, SInfoLegacyEncrypt},
    {"MV30_DeCrypt", 4, File, nullptr, OperationNotAvailable, SInfoLegacyDecrypt},
    {"MV32_EnCrypt", 4, File, nullptr, OperationNotAvailable, SInfoLegacyEncrypt},
    {"MV32_DeCrypt", 4, File, nullptr, OperationNotAvailable, SInfoLegacyDecrypt},
    {"MV50_EnCrypt", 4, None, nullptr, OperationNotAvailable, nullptr},
    {"MV50_EnCrypt+", 4, None, nullptr, OperationNotAvailable, nullptr},
    {"MV50_DeCrypt", 4, File, nullptr, OperationNotAvailable, nullptr},
    {"MV50_FileInfo", 2, File, nullptr, OperationNotAvailable, nullptr},
    {"DeleteFile", 2, File, nullptr, OperationNotAvailable, nullptr},
    {"DeleteFolder", 2, Directory, ShowFolderCaution, OperationNotAvailable, nullptr},
};

}  // namespace

std::span<const TCliCommand> CommandTable() { return kCommands; }

const TCliCommand* FindCommand(const std::string& word, int argumentCount) {
  for (const TCliCommand& command : kCommands)
    if (command.ArgumentCount == argumentCount && AsciiSameText(command.Word, word))
      return &command;
  return nullptr;
}

void OperationNotAvailable(const TCliInvocation& invocation) {
  throw Exception::CreateFmt(SNotAvailableYet, invocation.Command.Word);
}
