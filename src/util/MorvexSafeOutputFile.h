#pragma once
// An output file written under a temporary name beside its target ("_Tmp_" and ten random
// letters or digits, created exclusively) and renamed onto the target only when it is
// complete. A failed operation therefore leaves a file of the target's name as it was and
// no new file behind, and an input may also be its own output.

#include <memory>
#include <string>

#include "platform/Stream.h"

class TSafeOutputFile {
 public:
  // Raises EFCreateError naming Target, before anything is created, when Target cannot be
  // written: its folder is missing or closed to writing, or Target is a folder or a file
  // without write permission. A link to a file stands for that file.
  explicit TSafeOutputFile(const std::string& target);
  // Unless committed: closes, wipes and removes the temporary file. Never raises.
  ~TSafeOutputFile();
  TSafeOutputFile(const TSafeOutputFile&) = delete;
  TSafeOutputFile& operator=(const TSafeOutputFile&) = delete;

  // The open temporary file, until Commit.
  TFileStream& Stream() { return *stream_; }
  const std::string& TemporaryName() const { return temporary_; }
  // Forces the data to the device, closes the file and renames it onto the target,
  // replacing a file there; the temporary file takes over an existing target's permission
  // bits. Raises EFCreateError naming the target when the rename fails.
  void Commit();

 private:
  std::string target_;
  std::string temporary_;
  std::unique_ptr<TFileStream> stream_;
  bool committed_ = false;
};
