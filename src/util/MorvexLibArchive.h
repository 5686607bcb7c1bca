#pragma once
// libarchive, loaded on first use, the ownership of its handles, and its failures as
// exceptions. It is opened with dlopen rather than linked: its chain of dependencies costs
// every run of the tools their start-up time, and only folders need it.

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <memory>
#include <string>

// Every function of libarchive the code calls; each one is resolved by this name, and
// typed from its declaration in archive.h, so a call that does not fit it does not build.
#define MORVEX_LIBARCHIVE_FUNCTIONS(X)        \
  X(archive_error_string)                     \
  X(archive_filter_bytes)                     \
  X(archive_read_new)                         \
  X(archive_read_free)                        \
  X(archive_read_support_format_7zip)         \
  X(archive_read_support_format_tar)          \
  X(archive_read_support_format_zip_seekable) \
  X(archive_read_open_filename)               \
  X(archive_read_next_header)                 \
  X(archive_read_data_block)                  \
  X(archive_write_new)                        \
  X(archive_write_free)                       \
  X(archive_write_set_format_7zip)            \
  X(archive_write_set_format_pax_restricted)  \
  X(archive_write_set_format_zip)             \
  X(archive_write_set_options)                \
  X(archive_write_open_filename)              \
  X(archive_write_header)                     \
  X(archive_write_data)                       \
  X(archive_write_close)                      \
  X(archive_entry_new)                        \
  X(archive_entry_free)                       \
  X(archive_entry_clear)                      \
  X(archive_entry_copy_stat)                  \
  X(archive_entry_set_pathname_utf8)          \
  X(archive_entry_set_symlink_utf8)           \
  X(archive_entry_pathname)                   \
  X(archive_entry_pathname_utf8)              \
  X(archive_entry_hardlink)                   \
  X(archive_entry_hardlink_utf8)              \
  X(archive_entry_symlink)                    \
  X(archive_entry_symlink_utf8)               \
  X(archive_entry_filetype)                   \
  X(archive_entry_perm)                       \
  X(archive_entry_mtime)                      \
  X(archive_entry_mtime_nsec)                 \
  X(archive_entry_mtime_is_set)               \
  X(archive_entry_size)                       \
  X(archive_entry_size_is_set)                \
  X(archive_entry_sparse_count)

struct TLibArchive {
#define MORVEX_LIBARCHIVE_POINTER(name) decltype(&::name) name;
  MORVEX_LIBARCHIVE_FUNCTIONS(MORVEX_LIBARCHIVE_POINTER)
#undef MORVEX_LIBARCHIVE_POINTER
};

// The functions, loaded by the first call; raises "Folders need libarchive: ..." with the
// loader's text when the library or one of its functions is missing (and tries again on
// the next call).
const TLibArchive& LibArchive();

struct TArchiveReadFree {
  void operator()(archive* a) const { LibArchive().archive_read_free(a); }
};
struct TArchiveWriteFree {
  void operator()(archive* a) const { LibArchive().archive_write_free(a); }
};
struct TArchiveEntryFree {
  void operator()(archive_entry* e) const { LibArchive().archive_entry_free(e); }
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
