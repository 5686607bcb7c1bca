#pragma once
// What the container commands of morvex-kit share: the password word and progress lines.

#include <string>

#include "kit/KitArgs.h"
#include "util/MorvexProgress.h"

// The password as given, or for "-" one line read from standard input (without its line
// break), so a script need not put the password on the command line.
std::string KitPassword(const std::string& word);

// With --progress every report as one line on standard error, "TASK STATE POS/SIZE"
// (STATE is started, processing or finished); otherwise no reports.
TMvProgressEvent KitProgress(const TKitArgs& args);
