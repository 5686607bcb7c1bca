#include "container/MorvexTempFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "util/MorvexSecureDelete.h"

namespace {

constexpr int kNameAttempts = 16;

bool EntryExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string Morvex4X_TempMarker() { return "_Tmp_" + RandomString(10); }

std::string Morvex4X_OutputTempName(const std::string& target) {
  return ExtractFilePath(target) + Morvex4X_TempMarker();
}

std::string Morvex4X_ZlibTempName(const std::string& path) {
  return ChangeFileExt(path, Morvex4X_TempMarker() + ".z");
}

std::string Morvex4X_ArchiveTempName(const std::string& path, const TGUID& format) {
  return ExcludeTrailingPathDelimiter(path) + Morvex4X_TempMarker() +
         SevenZip_GetExtFromAlgo(format, ".pack");
}

TMorvexTempFile::TMorvexTempFile(const std::function<std::string()>& makeName) {
  for (int attempt = 1;; ++attempt) {
    const std::string name = makeName();
    try {
      stream_ = std::make_unique<TFileStream>(name, TFileMode::fmCreateNew);
      path_ = name;
      return;
    } catch (const EFCreateError&) {
      // Another entry took the name first: draw a new one. Any other reason is final.
      if (attempt == kNameAttempts || !EntryExists(name)) throw;
    }
  }
}

TMorvexTempFile::~TMorvexTempFile() {
  try {
    Remove();
  } catch (...) {
    // The operation's own error is the one to report.
  }
}

void TMorvexTempFile::Remove() {
  CloseStream();
  if (path_.empty()) return;
  const std::string path = path_;
  path_.clear();
  try {
    SecureDeleteFile(path, {});
  } catch (...) {
    // Not wiped, but no temporary file may outlive the operation.
    ::unlink(path.c_str());
    throw;
  }
}
