#pragma once
// Runs a test body once with the temporary files of the file operations unnamed (where the
// file system of Folder has them) and once with named ones.

#include <functional>
#include <string>

// Body receives whether the temporary files in Folder are unnamed this time.
void ForEachTempFileForm(const std::string& folder, const std::function<void(bool unnamed)>& body);
