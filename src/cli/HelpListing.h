#pragma once
// The help listing printed when no command matches.

#include <string>
#include <vector>

// Argument 0 as the listing shows it: the last path component in upper case, without its
// last extension ("/usr/bin/crypt.bin" gives "CRYPT").
std::string ProgramNameFromPath(const std::string& argument0);

// The lines of the listing, without line breaks.
std::vector<std::string> HelpListingLines(const std::string& programName);
