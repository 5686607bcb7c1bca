#pragma once
// Ownership of libarchive's handles, and its failures as exceptions.

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <memory>
#include <string>

struct TArchiveReadFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct TArchiveWriteFree {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct TArchiveEntryFree {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};
using TArchiveReader = std::unique_ptr<archive, TArchiveReadFree>;
using TArchiveWriter = std::unique_ptr<archive, TArchiveWriteFree>;
using TArchiveEntry = std::unique_ptr<archive_entry, TArchiveEntryFree>;

// While it lives, this thread's character type is UTF-8, whatever the process's locale:
// libarchive converts names between the locale's character set and the archive's (UTF-16
// in 7z), and the names of this program are UTF-8. Other threads are not affected.
class TUtf8NamesScope {
 public:
  TUtf8NamesScope();
  ~TUtf8NamesScope();
  TUtf8NamesScope(const TUtf8NamesScope&) = delete;
  TUtf8NamesScope& operator=(const TUtf8NamesScope&) = delete;

 private:
  locale_t utf8_;
  locale_t previous_;
};

// libarchive's own text of its last failure ("unknown error" when it has none).
std::string ArchiveErrorText(archive* a);
