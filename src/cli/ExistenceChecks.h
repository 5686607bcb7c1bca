#pragma once
// The checks the commands run on their input paths before anything else happens.

#include <string>

// Raise Exception "File %s not found" / "Directory %s not found", the path unchanged.
void CheckFileExists(const std::string& fileName);
void CheckDirectoryExists(const std::string& dirName);
