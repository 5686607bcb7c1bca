/*
 * Builds archives from entry lists and wraps a finished archive in an encrypted container.
 * WriteTestArchive passes each entry to libarchive as it stands, so odd names, links and devices
 * reach the tests. WriteFolderContainer encodes such a file as ordinary data, then patches the
 * header fields and reseals the result.
 */
#include "support/TestArchives.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "container/MorvexEncodeFile.h"
#include "container/MorvexParameters.h"
#include "support/ContainerFiles.h"

namespace {

// libarchive's codes fall with severity, so OK and warnings pass and only worse results throw.
void Check(archive* a, int rc) {
  if (rc < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a));
}

}  // namespace

void WriteTestArchive(const std::string& path, TTestArchiveFormat format,
                      const std::vector<TTestEntry>& entries) {
  const std::unique_ptr<archive, int (*)(archive*)> a(archive_write_new(), archive_write_free);
  Check(a.get(), format == TTestArchiveFormat::Tar ? archive_write_set_format_pax(a.get())
                                                   : archive_write_set_format_zip(a.get()));
  Check(a.get(), archive_write_open_filename(a.get(), path.c_str()));
  const std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(),
                                                                   archive_entry_free);
  for (const TTestEntry& entry : entries) {
    // One entry object serves the whole list; without clearing, a link or size from the previous
    // entry would carry over.
    archive_entry_clear(e.get());
    archive_entry_set_pathname(e.get(), entry.Name.c_str());
    archive_entry_set_filetype(e.get(), entry.Type);
    archive_entry_set_perm(e.get(), entry.Type == AE_IFDIR ? 0755 : 0644);
    // A fixed time keeps the entries independent of the clock.
    archive_entry_set_mtime(e.get(), 1600000000, 0);
    if (entry.Type == AE_IFCHR) archive_entry_set_rdev(e.get(), ::makedev(1, 3));
    if (!entry.Link.empty()) archive_entry_set_symlink(e.get(), entry.Link.c_str());
    if (!entry.HardLink.empty()) archive_entry_set_hardlink(e.get(), entry.HardLink.c_str());
    const auto dataSize = static_cast<std::int64_t>(entry.Data.size());
    if (entry.Type == AE_IFREG && entry.HardLink.empty()) {
      // The default of -1 leaves the real size. With 10 bytes of data and a stated size of 100,
      // the entry says 100 and its only data region starts at offset 90, so the first 90 bytes are
      // a hole.
      archive_entry_set_size(e.get(), std::max(dataSize, entry.StatedSize));
      if (entry.StatedSize > dataSize)
        archive_entry_sparse_add_entry(e.get(), entry.StatedSize - dataSize, dataSize);
    }
    // The header has to be written before the data of its entry.
    Check(a.get(), archive_write_header(a.get(), e.get()));
    if (!entry.Data.empty()) archive_write_data(a.get(), entry.Data.data(), entry.Data.size());
  }
  // Closing writes the end of the archive; doing it here lets a failure throw, which the deleter
  // could not report.
  Check(a.get(), archive_write_close(a.get()));
}

void WriteFolderContainer(const std::string& archive, const std::string& container,
                          const TGUID& format, const std::string& password) {
  TMV4Parameters p = Morvex4X_GetDefaultParameters(fvMv51);
  p.ShouldBeZLibCompressed = TYesNoAuto::No;
  Morvex4X_EncodeFile(archive, container, password, p);
  TBytes bytes = ReadFileBytes(container);
  bytes[TMv51Offsets::Flags] = 1;
  std::ranges::copy(format, bytes.begin() + TMv51Offsets::Archive);
  // Resealing follows both header edits, because the seal made by the encoder belongs to the bytes
  // before them.
  ResealHMAC(bytes, password);
  WriteFileBytes(container, bytes);
}
