#include "legacy/MorvexLegacyOutput.h"

#include <sys/stat.h>

#include "util/MorvexOutputTarget.h"

TLegacyOutputFile::TLegacyOutputFile(const std::string& target)
    : target_(WritableOutputFile(target)),
      temporary_([this] { return Morvex4X_OutputTempName(target_); }) {}

void TLegacyOutputFile::Commit() {
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0) ::chmod(temporary_.Path().c_str(), info.st_mode & 07777);
  temporary_.MoveOnto(target_);
}
