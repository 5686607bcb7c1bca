#pragma once
// Temporary files of the file operations. Where the file system allows it, a temporary file
// has no name at all (O_TMPFILE in the folder it belongs to): no other process can find it,
// and if the process dies it vanishes with it, so no plaintext outlives even a kill.
// Elsewhere it is created exclusively under a fresh random name ("_Tmp_" and ten letters or
// digits), so no existing file is ever opened or truncated by mistake, and registered for
// removal should SIGINT, SIGTERM or SIGHUP end the run. Either form is readable by its owner
// alone, and is wiped and removed when its owner ends, unless it was moved into place.

#include <functional>
#include <memory>
#include <string>

#include "platform/InterruptCleanup.h"
#include "platform/Stream.h"
#include "util/MorvexSevenZipUtils.h"

// "_Tmp_" and RandomString(10).
std::string Morvex4X_TempMarker();
// Beside a target file (the file a link names): its folder, then the marker. The output is
// written there and moved onto the target only when it is complete.
std::string Morvex4X_OutputTempName(const std::string& target);
// Path with its extension replaced by the marker and ".z" (appended without extension).
std::string Morvex4X_ZlibTempName(const std::string& path);
// Path without a trailing delimiter, the marker, then the archive format's extension
// (".pack" for a format without one).
std::string Morvex4X_ArchiveTempName(const std::string& path, const TGUID& format);

// Unnamed temporary files are used wherever the file system supports them unless this is
// switched off; then every temporary file is a named one (tests run both forms this way).
void Morvex4X_AllowUnnamedTempFiles(bool allowed);

// Who may read an output that did not exist before: decrypted plaintext is its owner's
// alone; anything else gets what the umask leaves of 0666.
enum class TNewOutputAccess { Umask, OwnerOnly };

class TMorvexTempFile {
 public:
  // Creates the file in the folder of the name MakeName draws: unnamed where possible,
  // otherwise under that name (a name that is taken is drawn again). The file stays open
  // for reading and writing until CloseStream.
  explicit TMorvexTempFile(const std::function<std::string()>& makeName);
  // Wipes and removes the file unless it was moved; failures are ignored here (call Remove
  // to see them).
  ~TMorvexTempFile();
  TMorvexTempFile(const TMorvexTempFile&) = delete;
  TMorvexTempFile& operator=(const TMorvexTempFile&) = delete;

  bool IsUnnamed() const { return anchor_ >= 0; }
  // A name that opens the file while this object owns it: its own name, or "/proc/self/fd/N"
  // for an unnamed file. Routines that open files by name take it; it is never renamed.
  const std::string& Path() const { return path_; }
  TFileStream& Stream() { return *stream_; }
  void CloseStream() { stream_.reset(); }
  // Closes, wipes and deletes the file; raises on failure (the file is gone all the same).
  void Remove();
  // Forces the content to the device and puts the file in place as Target, replacing an
  // entry of that name in one step. No other entry is ever replaced: an unnamed file is
  // linked into the folder under a name that did not exist. A link as Target is written
  // through (WritableOutputTarget), so the file it names is replaced. The file takes over
  // the permission bits, owner and group of a file it replaces (as far as the caller may
  // set them); a new one gets Access. Raises on failure, and the file then stays owned
  // (and is removed at the end).
  void MoveOnto(const std::string& target, TNewOutputAccess access);
  // Like MoveOnto, but only when no entry named Name exists; false otherwise, and the file
  // stays owned.
  bool MoveToUnusedName(const std::string& name);
  // Leaves the file on the disk under a name of its own (an unnamed file receives the name
  // MakeName drew for it) and returns that name.
  std::string KeepUnderOwnName();

 private:
  void Sync();
  bool LinkAs(const std::string& name);
  // The file now belongs to the folder it was moved into.
  void Release();

  std::string path_;
  std::string name_;  // the name drawn at creation; the file's own name unless unnamed
  int anchor_ = -1;   // the descriptor that keeps an unnamed file alive
  std::unique_ptr<TFileStream> stream_;
  std::unique_ptr<TInterruptRemoval> removal_;  // a named file only
};
