#include "cli/ExistenceChecks.h"

#include "cli/CliMessages.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

void CheckFileExists(const std::string& fileName) {
  if (!FileExists(fileName)) throw Exception::CreateFmt(SFileNotFound, fileName.c_str());
}

void CheckDirectoryExists(const std::string& dirName) {
  if (!DirectoryExists(dirName)) throw Exception::CreateFmt(SDirNotFound, dirName.c_str());
}
