#pragma once
// The output file of a legacy operation: written to a temporary file beside its target
// (TMorvexTempFile: unnamed where the file system allows, else "_Tmp_" and ten random
// letters or digits, created exclusively; wiped and removed unless moved) and moved onto
// the target only when it is complete. A failed operation therefore leaves a file of the
// target's name as it was and no new file behind, and an input may also be its own output.

#include <string>

#include "platform/Stream.h"
#include "util/MorvexTempFiles.h"

class TLegacyOutputFile {
 public:
  // Raises EFCreateError "Cannot create file "<Target>". <reason>" before anything is
  // created when Target cannot be written: its folder is missing or closed to writing, or
  // Target is a folder or a file without write permission. A link to a file stands for
  // that file (WritableOutputTarget). A new file gets Access.
  TLegacyOutputFile(const std::string& target, TNewOutputAccess access);

  // The open temporary file, until Commit.
  TFileStream& Stream() { return temporary_.Stream(); }
  // Forces the data to the device, closes the file and moves it onto the target,
  // replacing a file there; the new file takes over an existing target's permission bits,
  // owner and group.
  void Commit();

 private:
  std::string target_;  // a link resolved to the file it names
  TNewOutputAccess access_;
  TMorvexTempFile temporary_;
};
