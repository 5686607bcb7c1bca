#pragma once

#include <string>

// The version text of the product, shown in the help listing.
std::string ProductVersion();
