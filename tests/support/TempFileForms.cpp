/*
 * Calls the body twice around a shared switch for unnamed temporary files, which is turned on
 * again even when the second call throws.
 */
#include "support/TempFileForms.h"

#include "util/MorvexTempFiles.h"

void ForEachTempFileForm(const std::string& folder, const std::function<void(bool unnamed)>& body) {
  // A probe file, gone before the body starts, shows which form this folder gets.
  const bool unnamed =
      TMorvexTempFile([&] { return folder + "/" + Morvex4X_TempMarker(); }).IsUnnamed();
  body(unnamed);
  Morvex4X_AllowUnnamedTempFiles(false);
  try {
    body(false);
  } catch (...) {
    Morvex4X_AllowUnnamedTempFiles(true);
    throw;
  }
  Morvex4X_AllowUnnamedTempFiles(true);
}
