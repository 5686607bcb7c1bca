#include "platform/Format.h"

#include <cctype>

namespace format_detail {

// "%0:s" becomes "%s": arguments are always passed in placeholder order.
std::string StripArgumentIndexes(std::string_view fmt) {
  std::string out;
  out.reserve(fmt.size());
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    out += fmt[i];
    if (fmt[i] != '%') continue;
    std::size_t j = i + 1;
    while (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j]))) ++j;
    if (j > i + 1 && j < fmt.size() && fmt[j] == ':') i = j;
  }
  return out;
}

}  // namespace format_detail
