#pragma once

#include <string>

// The product's major and minor version, "5.1".
std::string ProductShortVersion();
// The version text of the product, shown in the help listing: "5.1 (2025-04-07)".
std::string ProductVersion();
