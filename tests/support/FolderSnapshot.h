#pragma once
// Every entry below a folder with its content, to show that an operation left the file
// system as it found it.

#include <map>
#include <string>

// Relative path -> file content ("<dir>" for a folder, "-> target" for a link).
std::map<std::string, std::string> FolderSnapshot(const std::string& folder);
