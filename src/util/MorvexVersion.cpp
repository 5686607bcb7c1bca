#include "util/MorvexVersion.h"

std::string ProductVersion() { return "5.1 (2025-04-07)"; }
