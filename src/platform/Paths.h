#pragma once
// Paths and existence of file-system entries. Symbolic links count by their targets.

#include <string>

#include "platform/Exceptions.h"

// A path holding a character no path can contain.
class EInvalidPath : public Exception {
 public:
  using Exception::Exception;
};

// The current working folder of the process.
std::string CurrentFolder();

// The absolute form of Path with "." and ".." resolved and duplicate delimiters removed.
// A relative Path is taken relative to BaseDir, or to the current folder when BaseDir is
// empty. A trailing delimiter of Path is kept. Raises EInvalidPath for a NUL character.
std::string ExpandFullPath(const std::string& path, const std::string& baseDir = "");

// The absolute path of the entry Path names, every symbolic link and "." or ".." resolved;
// empty when it cannot be resolved.
std::string ResolvePath(const std::string& path);

// True when the entry exists and is not a folder.
bool FileExists(const std::string& path);
// True when the entry exists and is a folder.
bool DirectoryExists(const std::string& path);
