#include "util/MorvexLibArchive.h"

#include "platform/Exceptions.h"
#include "platform/SharedLibrary.h"

namespace {

[[noreturn]] void RaiseNotLoaded() {
  throw Exception::CreateFmt("Folders need libarchive: %s", TSharedLibrary::LastError().c_str());
}

// The library stays loaded for the life of the process once all its functions are found.
// Its soname is the one the package depends on; a program that links libarchive itself is
// handed the copy already loaded.
TLibArchive LoadLibArchive() {
  TSharedLibrary library("libarchive.so.13");
  if (!library.IsOpen()) RaiseNotLoaded();
  TLibArchive table{};
#define MORVEX_LIBARCHIVE_RESOLVE(name) \
  if (!library.Find(#name, table.name)) RaiseNotLoaded();
  MORVEX_LIBARCHIVE_FUNCTIONS(MORVEX_LIBARCHIVE_RESOLVE)
#undef MORVEX_LIBARCHIVE_RESOLVE
  library.Keep();
  return table;
}

}  // namespace

const TLibArchive& LibArchive() {
  static const TLibArchive table = LoadLibArchive();
  return table;
}

std::string ArchiveErrorText(archive* a) {
  const char* text = LibArchive().archive_error_string(a);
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
