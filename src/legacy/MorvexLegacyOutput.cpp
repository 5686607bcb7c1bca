#include "legacy/MorvexLegacyOutput.h"

#include "util/MorvexOutputTarget.h"

TLegacyOutputFile::TLegacyOutputFile(const std::string& target, TNewOutputAccess access)
    : target_(WritableOutputFile(target)),
      access_(access),
      temporary_([this] { return Morvex4X_OutputTempName(target_); }) {}

void TLegacyOutputFile::Commit() { temporary_.MoveOnto(target_, access_); }
