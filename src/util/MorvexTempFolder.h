#pragma once
// The folder an archive is unpacked into: created exclusively beside the target under the
// "_Tmp_" rule, readable by its owner only while it is filled, and put in place as the
// target in one rename. Unless it was moved, it is wiped (files with SecureDeleteFile) and
// removed when its owner ends.

#include <string>

#include "util/MorvexFileDescriptor.h"

class TMorvexTempFolder {
 public:
  explicit TMorvexTempFolder(const std::string& target);
  ~TMorvexTempFolder();
  TMorvexTempFolder(const TMorvexTempFolder&) = delete;
  TMorvexTempFolder& operator=(const TMorvexTempFolder&) = delete;

  int Fd() const { return fd_.Get(); }
  const std::string& Path() const { return path_; }
  // Flushes everything below the folder to the device, gives it the permissions of a new
  // folder and renames it to Target: onto nothing, or onto an empty folder.
  void MoveOnto(const std::string& target);

 private:
  std::string path_;
  TFileDescriptor fd_;
};
