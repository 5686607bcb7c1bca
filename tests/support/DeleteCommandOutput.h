#pragma once
// The fixed texts the delete commands print around what they report.

#include <string>

// The caution before a folder is wiped, with the whole countdown, for the path shown.
std::string FolderCaution(const std::string& fullPath);
// The error line of a failed command and the empty line after it.
std::string ErrorLine(const std::string& message);
