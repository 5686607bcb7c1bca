#include "platform/Convert.h"

#include <charconv>

std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue) {
  // from_chars takes no "+"; a sign in front of a second sign is no number either.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return defaultValue;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}
