#include "util/MorvexSafeOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Exceptions.h"
#include "util/MorvexSecureDelete.h"

namespace {

constexpr const char* kTemporaryTag = "_Tmp_";
constexpr std::int32_t kRandomLength = 10;
// A name that is taken is drawn again; this many collisions in a row mean something else
// is wrong.
constexpr int kNameAttempts = 100;

[[noreturn]] void RaiseCannotCreate(const std::string& target, int error) {
  throw EFCreateError(
      FormatText("Cannot create file \"%s\". %s", target.c_str(), std::strerror(error)));
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A link to an existing file is written through, as opening it would: the link stays
// and the file it names receives the output.
std::string ResolvedTarget(const std::string& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  const std::filesystem::path resolved = std::filesystem::canonical(target, error);
  return error ? target : resolved.string();
}

// The reasons an in-place creation of Target would have failed for, reported up front.
void CheckWritable(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) RaiseCannotCreate(target, EISDIR);
    if (::access(target.c_str(), W_OK) != 0) RaiseCannotCreate(target, errno);
  }
  if (::access(FolderOf(target).c_str(), W_OK | X_OK) != 0) RaiseCannotCreate(target, errno);
}

}  // namespace

TSafeOutputFile::TSafeOutputFile(const std::string& target) : target_(ResolvedTarget(target)) {
  CheckWritable(target_);
  const std::string folder = FolderOf(target_);
  const std::string prefix = (folder == "/" ? "" : folder) + "/" + kTemporaryTag;
  for (int attempt = 1;; ++attempt) {
    temporary_ = prefix + RandomString(kRandomLength);
    try {
      stream_ = std::make_unique<TFileStream>(temporary_, TFileMode::fmCreateNew);
      break;
    } catch (const EFCreateError&) {
      if (!EntryExists(temporary_) || attempt == kNameAttempts) {
        temporary_.clear();
        throw;
      }
    }
  }
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) ::fchmod(stream_->Handle(), st.st_mode & 07777);
}

TSafeOutputFile::~TSafeOutputFile() {
  if (committed_ || temporary_.empty()) return;
  stream_.reset();
  try {
    SecureDeleteFile(temporary_, {});
  } catch (...) {
    // The plain removal below still takes the file away.
  }
  if (EntryExists(temporary_)) ::unlink(temporary_.c_str());
}

void TSafeOutputFile::Commit() {
  stream_->Flush();
  stream_.reset();
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) RaiseCannotCreate(target_, errno);
  committed_ = true;
}
