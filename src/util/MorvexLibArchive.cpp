#include "util/MorvexLibArchive.h"

std::string ArchiveErrorText(archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr ? text : "unknown error";
}

TUtf8NamesScope::TUtf8NamesScope()
    : utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))),
      previous_(utf8_ != static_cast<locale_t>(0) ? ::uselocale(utf8_) : static_cast<locale_t>(0)) {
}

TUtf8NamesScope::~TUtf8NamesScope() {
  if (utf8_ == static_cast<locale_t>(0)) return;
  ::uselocale(previous_);
  ::freelocale(utf8_);
}
