/*
 * Keeps a temporary file from creation until it is wiped or handed over under a permanent name.
 * The constructor leaves one of two states: an unnamed file held by anchor_, or a named one
 * registered in removal_. Moving first syncs the content, then links or renames, and finally calls
 * Release, which clears path_; Remove, and thus the destructor, wipes nothing once path_ is empty.
 * A move that fails before Release leaves the file owned, so the destructor still wipes it.
 */
#include "util/MorvexTempFiles.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"
#include "platform/FileEntries.h"
#include "platform/FileSystem.h"
#include "util/MorvexSecureDelete.h"

namespace {

constexpr int kNameAttempts = 16;
constexpr unsigned kOwnerOnly = 0600;

std::atomic<bool> unnamedAllowed{true};

[[noreturn]] void RaiseCannotCreate(const std::string& name, int error) {
  throw EFCreateError(
      FormatText("Cannot create file \"%s\". %s", name.c_str(), std::strerror(error)));
}

std::string FolderOf(const std::string& name) {
  const std::string folder = ExtractFilePath(name);
  return folder.empty() ? "./" : folder;
}

// An unnamed file in Folder, or -1 where there is none or none is allowed.
int CreateUnnamed(const std::string& folder, std::string& path) {
  return unnamedAllowed ? OpenUnnamedFile(folder, path) : -1;
}

}  // namespace

std::string Morvex4X_TempMarker() { return "_Tmp_" + RandomString(10); }

std::string Morvex4X_OutputTempName(const std::string& target) {
  // Resolving the link first puts the temporary file in the folder of the real target, since a
  // rename cannot cross file systems.
  return ExtractFilePath(ResolvedLink(target)) + Morvex4X_TempMarker();
}

std::string Morvex4X_ZlibTempName(const std::string& path) {
  return ChangeFileExt(path, Morvex4X_TempMarker() + ".z");
}

// For "/a/docs/" and the ZIP identifier: "/a/docs_Tmp_", ten random characters, ".zip".
std::string Morvex4X_ArchiveTempName(const std::string& path, const TGUID& format) {
  return ExcludeTrailingPathDelimiter(path) + Morvex4X_TempMarker() +
         SevenZip_GetExtFromAlgo(format, ".pack");
}

void Morvex4X_AllowUnnamedTempFiles(bool allowed) { unnamedAllowed = allowed; }

TMorvexTempFile::TMorvexTempFile(const std::function<std::string()>& makeName) : name_(makeName()) {
  anchor_ = CreateUnnamed(FolderOf(name_), path_);
  if (anchor_ >= 0) {
    // A constructor that throws gets no destructor call, so the anchor has to be closed by hand.
    try {
      stream_ = std::make_unique<TFileStream>(path_, TFileMode::fmOpenReadWrite);
    } catch (...) {
      ::close(anchor_);
      throw;
    }
    return;
  }
  for (int attempt = 1;; ++attempt) {
    try {
      stream_ = std::make_unique<TFileStream>(name_, TFileMode::fmCreateNew, kOwnerOnly);
      path_ = name_;
      removal_ = std::make_unique<TInterruptRemoval>(path_);
      return;
    } catch (const EFCreateError&) {
      // Another entry took the name first: draw a new one. Any other reason is final.
      if (attempt == kNameAttempts || !EntryExists(name_)) throw;
    }
    name_ = makeName();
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
  // Cleared before the wiping starts, so a failure here is not followed by a second attempt from
  // the destructor.
  path_.clear();
  if (anchor_ >= 0) {
    // Closing the last descriptor frees an unnamed file; its blocks are overwritten first.
    const int anchor = anchor_;
    anchor_ = -1;
    try {
      // A second descriptor does the wiping while the anchor keeps the file alive; the anchor is
      // closed only afterwards, on failure too.
      TFileStream wipe(path, TFileMode::fmOpenReadWrite);
      PadAndOverwrite(wipe, GetClusterSize(FolderOf(name_)));
      wipe.SetSize(0);
    } catch (...) {
      ::close(anchor);
      throw;
    }
    ::close(anchor);
    return;
  }
  try {
    SecureDeleteFile(path, {});
  } catch (...) {
    // Not wiped, but no temporary file may outlive the operation.
    ::unlink(path.c_str());
    // Unregistered only after the unlink, so a signal during the wipe still removes the file.
    removal_.reset();
    throw;
  }
  removal_.reset();
}

void TMorvexTempFile::Sync() {
  if (stream_) {
    stream_->Flush();
    CloseStream();
  } else if (anchor_ >= 0) {
    if (::fsync(anchor_) != 0)
      throw EWriteError(FormatText("Stream write error: %s", std::strerror(errno)));
  } else {
    TFileStream(path_, TFileMode::fmOpenRead).Flush();
  }
}

bool TMorvexTempFile::LinkAs(const std::string& name) { return LinkFile(path_, name); }

void TMorvexTempFile::Release() {
  CloseStream();
  if (anchor_ >= 0) ::close(anchor_);
  anchor_ = -1;
  path_.clear();
  removal_.reset();
}

void TMorvexTempFile::MoveOnto(const std::string& givenTarget, TNewOutputAccess access) {
  const std::string target = WritableOutputTarget(givenTarget);
  Sync();
  // Set while the file is not yet visible as the target, so the target never shows up with
  // provisional permissions.
  if (!CopyOwnerAndMode(target, path_))
    SetPermissionBits(path_,
                      access == TNewOutputAccess::OwnerOnly ? kOwnerOnly : NewFilePermissions());
  if (!IsUnnamed()) {
    RenameReplacing(path_, target);
    Release();
    return;
  }
  if (!LinkAs(target)) {
    // Relies on LinkAs leaving errno as the failed link set it; anything but EEXIST is final.
    if (errno != EEXIST) RaiseCannotCreate(target, errno);
    // Target exists (it may be the input itself): the file gets a fresh name beside it,
    // which then replaces Target in one step.
    std::string linked;
    for (int attempt = 1;; ++attempt) {
      linked = Morvex4X_OutputTempName(target);
      if (LinkAs(linked)) break;
      if (errno != EEXIST || attempt == kNameAttempts) RaiseCannotCreate(target, errno);
    }
    const TInterruptRemoval removal(linked);
    try {
      RenameReplacing(linked, target);
    } catch (...) {
      ::unlink(linked.c_str());
      throw;
    }
  }
  Release();
}

// After false the content is synced and the stream closed; another name can be tried, but Stream
// must not be used any more.
bool TMorvexTempFile::MoveToUnusedName(const std::string& name) {
  Sync();
  if (IsUnnamed()) {
    if (!LinkAs(name)) return false;
  } else if (EntryExists(name) || !RenameNoReplace(path_, name)) {
    return false;
  }
  Release();
  return true;
}

std::string TMorvexTempFile::KeepUnderOwnName() {
  Sync();
  if (IsUnnamed() && !LinkAs(name_)) RaiseCannotCreate(name_, errno);
  Release();
  return name_;
}
