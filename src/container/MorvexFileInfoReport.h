#pragma once
// The readable description of a container: one fact per line, in English, from what the
// reader returned in its information-only mode.

#include <string>
#include <vector>

#include "container/MorvexParameters.h"

// Appends the report lines to Lines (which it does not clear).
void Morvex4X_PrintFileInfo(const TMV4FileInfo& fileInfo, std::vector<std::string>& lines);

// Seconds since 1970-01-01 00:00 UTC as local time, "YYYY-MM-DD HH:MM:SS".
std::string FormatContainerTime(std::int64_t unixSeconds);
