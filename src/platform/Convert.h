#pragma once
// Text to number conversions of the platform.

#include <cstdint>
#include <string_view>

// Text as a signed 32-bit decimal integer (an optional sign, then digits, nothing else),
// or Default when it is not one or does not fit.
std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue);
