#pragma once
// Temporary files of the container operations. Each is created exclusively under a fresh
// random name ("_Tmp_" and ten letters or digits), so no existing file is ever opened or
// truncated by mistake, and is wiped and removed when its owner ends.

#include <functional>
#include <memory>
#include <string>

#include "platform/Stream.h"
#include "util/MorvexSevenZipUtils.h"

// "_Tmp_" and RandomString(10).
std::string Morvex4X_TempMarker();
// Beside a target file: its folder, then the marker. The container is written there and
// renamed onto the target only when it is complete.
std::string Morvex4X_OutputTempName(const std::string& target);
// Path with its extension replaced by the marker and ".z" (appended without extension).
std::string Morvex4X_ZlibTempName(const std::string& path);
// Path without a trailing delimiter, the marker, then the archive format's extension
// (".pack" for a format without one).
std::string Morvex4X_ArchiveTempName(const std::string& path, const TGUID& format);

class TMorvexTempFile {
 public:
  // Creates the file under a name from MakeName; a name that is taken is drawn again.
  // The file stays open for reading and writing until CloseStream.
  explicit TMorvexTempFile(const std::function<std::string()>& makeName);
  // Removes the file unless it was kept; failures are ignored here (call Remove to see them).
  ~TMorvexTempFile();
  TMorvexTempFile(const TMorvexTempFile&) = delete;
  TMorvexTempFile& operator=(const TMorvexTempFile&) = delete;

  const std::string& Path() const { return path_; }
  TFileStream& Stream() { return *stream_; }
  void CloseStream() { stream_.reset(); }
  // Closes, wipes and deletes the file (SecureDeleteFile); raises on failure.
  void Remove();
  // The file has been moved into place: nothing is left to remove.
  void Keep() {
    CloseStream();
    path_.clear();
  }

 private:
  std::string path_;
  std::unique_ptr<TFileStream> stream_;
};
