#pragma once
// Names shown on the console come from disks and containers that anyone may have made: a
// line feed could forge a report line and an escape sequence could drive the terminal.

#include <string>
#include <string_view>

// Text with every control character (bytes below 0x20, 0x7F and the C1 controls U+0080 to
// U+009F in UTF-8) shown as "?". Everything else, invalid UTF-8 included, is kept.
std::string PrintableName(std::string_view text);
