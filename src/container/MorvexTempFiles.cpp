#include "container/MorvexTempFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Exceptions.h"
#include "util/MorvexSecureDelete.h"

namespace {

constexpr int kNameAttempts = 16;

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

[[noreturn]] void RaiseRenameError(const std::string& from, const std::string& to, int error) {
  throw EWriteError(FormatText("Cannot rename \"%s\" to \"%s\". %s", from.c_str(), to.c_str(),
                               std::strerror(error)));
}

}  // namespace

std::string Morvex4X_TempTag() { return "_Tmp_" + RandomString(10); }

std::string Morvex4X_ArchiveTempName(const std::string& path, const TGUID& format) {
  std::string base = path;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + Morvex4X_TempTag() + SevenZip_GetExtFromAlgo(format, ".pack");
}

std::string Morvex4X_ZLibTempName(const std::string& path) {
  const std::size_t nameStart = path.find_last_of('/') + 1;  // npos + 1 == 0
  const std::size_t dot = path.find_last_of('.');
  const std::size_t stem = dot != std::string::npos && dot >= nameStart ? dot : path.size();
  return path.substr(0, stem) + Morvex4X_TempTag() + ".z";
}

std::string Morvex4X_ResultTempName(const std::string& path) { return path + Morvex4X_TempTag(); }

std::string Morvex4X_ResolveLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

TTemporaryFile::TTemporaryFile(const std::function<std::string()>& makeName) {
  for (int attempt = 1;; ++attempt) {
    std::string name = makeName();
    if (EntryExists(name) && attempt < kNameAttempts) continue;
    try {
      stream_ = std::make_unique<TFileStream>(name, TFileMode::fmCreateNew);
    } catch (const EFCreateError&) {
      // Another process took the name between the test and the creation.
      if (EntryExists(name) && attempt < kNameAttempts) continue;
      throw;
    }
    name_ = std::move(name);
    return;
  }
}

TTemporaryFile::~TTemporaryFile() {
  stream_.reset();
  if (!owned_) return;
  try {
    SecureDeleteFile(name_, {});
  } catch (...) {
    // Wiping failed (the folder became read-only, the disk full): the name must still go.
    ::unlink(name_.c_str());
  }
}

TFileStream& TTemporaryFile::Stream() {
  Assert(stream_ != nullptr, "Temporary file is closed");
  return *stream_;
}

void TTemporaryFile::CloseStream() { stream_.reset(); }

void TTemporaryFile::MoveOnto(const std::string& target) {
  CloseStream();
  if (::rename(name_.c_str(), target.c_str()) != 0) RaiseRenameError(name_, target, errno);
  owned_ = false;
}

bool TTemporaryFile::MoveToUnusedName(const std::string& target) {
  CloseStream();
  if (EntryExists(target)) return false;
  if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
    return false;
  owned_ = false;
  return true;
}

void TTemporaryFile::Keep() {
  CloseStream();
  owned_ = false;
}
