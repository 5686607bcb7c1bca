#pragma once
// What the container commands of morvex-kit share: the password word and progress lines.

#include <string>

#include "kit/KitArgs.h"
#include "util/MorvexProgress.h"

// The password as given, or for "-" the one read as morvex reads it (ReadPassword: asked
// for on a terminal, twice when it is a new one; else one line of standard input), so a
// script need not put the password on the command line.
std::string KitPassword(const std::string& word, bool isNew);

// The note of the usage lines of the commands that take a password.
inline constexpr const char* kKitPasswordNote =
    "        (PASSWORD - asks for it on a terminal, else reads one line from standard input)";

// With --progress every report as one line on standard error, "TASK STATE POS/SIZE"
// (STATE is started, processing or finished); otherwise no reports.
TMvProgressEvent KitProgress(const TKitArgs& args);
