/*
 * Packs a folder into an archive in two walks over its tree. The first adds up the file sizes for
 * the progress and refuses entries that cannot be stored, before any archive file exists. The
 * second hands each entry to TFolderPacker, which writes a header and, for a regular file, exactly
 * as many bytes as that header states. The tree may change between the walks, so files are
 * examined again once open. Close must follow the last entry; Finish ends the progress on success
 * and failure alike.
 */
#include "util/MorvexArchivePack.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/Exceptions.h"
#include "util/MorvexFileDescriptor.h"
#include "util/MorvexLibArchive.h"
#include "util/MorvexTreeWalk.h"

namespace {

constexpr const char* kPackTask = "Pack folder";
constexpr std::size_t kCopyBlock = 1 << 20;

bool Packable(const struct stat& info) {
  return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode);
}

// The bytes of all files, for the progress; refuses what cannot be packed before the
// archive is begun.
std::int64_t BytesToPack(const std::string& folder) {
  std::int64_t total = 0;
  WalkTree(folder, [&](const TTreeEntry& entry) {
    if (!Packable(entry.Info))
      throw Exception::CreateFmt(
          "Folder entry %s cannot be packed: only files, folders and symbolic links can",
          entry.RelativePath.c_str());
    // Only regular files count: folders and links have no data to copy, so their sizes would keep
    // the progress from adding up.
    if (S_ISREG(entry.Info.st_mode)) total += entry.Info.st_size;
  });
  return total;
}

// What sets one kind apart for libarchive: the function that selects the format, and the option
// string applied after it.
struct TWriterFormat {
  int (*Set)(archive*);
  const char* Options;
};

// 7z with LZMA2's fastest preset: twice as fast as the default one, with archives of text a
// few per cent larger.
TWriterFormat WriterFormatOf(TArchiveKind kind) {
  switch (kind) {
    case TArchiveKind::SevenZip:
      return {LibArchive().archive_write_set_format_7zip,
              "7zip:compression=lzma2,7zip:compression-level=1"};
    case TArchiveKind::Zip:
      return {LibArchive().archive_write_set_format_zip,
              "zip:compression=deflate,zip:hdrcharset=UTF-8"};
    case TArchiveKind::Tar:
      break;
  }
  // Restricted pax writes plain ustar headers and adds extended ones only where an entry needs
  // them, for instance for a long name.
  return {LibArchive().archive_write_set_format_pax_restricted, ""};
}

TArchiveWriter CreateWriter(TArchiveKind kind, const std::string& archiveFile) {
  TArchiveWriter a(LibArchive().archive_write_new());
  if (!a) throw Exception("Out of memory");
  const TWriterFormat format = WriterFormatOf(kind);
  // The order is fixed: options apply to a format already chosen, and both must be set before the
  // file is opened. The first step that fails skips the rest, so the error text is its own.
  int rc = format.Set(a.get());
  if (rc == ARCHIVE_OK) rc = LibArchive().archive_write_set_options(a.get(), format.Options);
  if (rc == ARCHIVE_OK) rc = LibArchive().archive_write_open_filename(a.get(), archiveFile.c_str());
  if (rc != ARCHIVE_OK)
    throw Exception::CreateFmt("Cannot create archive %s. %s", archiveFile.c_str(),
                               ArchiveErrorText(a.get()).c_str());
  return a;
}

// Holds the open archive, with one entry object and one buffer reused for every file. The progress
// callback is kept by reference and must outlive the packer.
class TFolderPacker {
 public:
  TFolderPacker(TArchiveKind kind, const std::string& archiveFile, std::int64_t total,
                const TMvProgressEvent& onProgress)
      : archive_(CreateWriter(kind, archiveFile)),
        entry_(LibArchive().archive_entry_new()),
        total_(total),
        onProgress_(onProgress),
        buffer_(kCopyBlock) {
    if (!entry_) throw Exception("Out of memory");
  }

  void Start() { Report(TMvProgressState::Started); }
  void Add(const TTreeEntry& e);
  void Close() {
    // Closed explicitly because 7z and ZIP write their directories at this point; a full disk
    // would go unnoticed if the handle were merely freed.
    if (LibArchive().archive_write_close(archive_.get()) != ARCHIVE_OK) Fail("the archive");
    // Files that shrank after the first walk leave done_ below the total; this makes the last
    // report complete.
    done_ = total_;
  }
  // Also on the way out of a failure.
  void Finish() { Report(TMvProgressState::Finished); }

 private:
  [[noreturn]] void Fail(const std::string& name) {
    throw Exception::CreateFmt("Cannot pack %s. %s", name.c_str(),
                               ArchiveErrorText(archive_.get()).c_str());
  }
  void Report(TMvProgressState state) {
    // Files that grew after the first walk could carry done_ past the total, hence the limit.
    if (onProgress_) onProgress_(total_, std::min(done_, total_), kPackTask, state);
  }
  void WriteHeader(const TTreeEntry& e, const struct stat& info);
  void CopyData(int fd, const TTreeEntry& e, std::int64_t size);

  TArchiveWriter archive_;
  TArchiveEntry entry_;
  const std::int64_t total_;
  std::int64_t done_ = 0;
  const TMvProgressEvent& onProgress_;
  std::vector<char> buffer_;
};

void TFolderPacker::WriteHeader(const TTreeEntry& e, const struct stat& info) {
  // The entry is reused, so without clearing it a link target from the previous entry would remain
  // in this one.
  LibArchive().archive_entry_clear(entry_.get());
  LibArchive().archive_entry_copy_stat(entry_.get(), &info);
  LibArchive().archive_entry_set_pathname_utf8(entry_.get(), e.RelativePath.c_str());
  if (S_ISLNK(info.st_mode)) {
    // One byte more than the stated length: a target of 10 characters gets 11, and a result that
    // fills all 11 shows that the link has grown and may be cut off.
    std::vector<char> target(static_cast<std::size_t>(info.st_size) + 1);
    const ssize_t n = ::readlinkat(e.ParentFd, e.Name.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size())
      RaiseSystemError("read the link", e.RelativePath);
    // readlinkat adds no terminating zero, so the string is built from the returned length.
    LibArchive().archive_entry_set_symlink_utf8(entry_.get(),
                                                std::string(target.data(), n).c_str());
  }
  if (LibArchive().archive_write_header(archive_.get(), entry_.get()) != ARCHIVE_OK)
    Fail(e.RelativePath);
}

void TFolderPacker::CopyData(int fd, const TTreeEntry& e, std::int64_t size) {
  // Stops at the size given in the header, even if the file has grown since, because the archive
  // entry has room for no more.
  for (std::int64_t left = size; left > 0;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyBlock));
    const ssize_t n = ::read(fd, buffer_.data(), want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseSystemError("read", e.RelativePath);
    // The file ended before its stated size. Going on would leave the entry short of what its
    // header promises.
    if (n == 0)
      throw Exception::CreateFmt("File %s changed while it was packed", e.RelativePath.c_str());
    // Anything but the full count is a failure, including a short write.
    if (LibArchive().archive_write_data(archive_.get(), buffer_.data(),
                                        static_cast<std::size_t>(n)) != n)
      Fail(e.RelativePath);
    left -= n;
    // Counted per piece, so a large file moves the progress at least once per MiB; an empty file
    // reports nothing.
    done_ += n;
    Report(TMvProgressState::Processing);
  }
}

void TFolderPacker::Add(const TTreeEntry& e) {
  // Folders and links consist of a header alone, built from what the walk saw.
  if (!S_ISREG(e.Info.st_mode)) {
    WriteHeader(e, e.Info);
    return;
  }
  // Opened without following links and without waiting on a FIFO that took the file's
  // place; what is packed is what the descriptor shows.
  const TFileDescriptor file(::openat(e.ParentFd, e.Name.c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) RaiseSystemError("open", e.RelativePath);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) RaiseSystemError("read", e.RelativePath);
  // Another type or inode number means that something else took the name after the walk.
  if (!S_ISREG(info.st_mode) || info.st_ino != e.Info.st_ino)
    throw Exception::CreateFmt("File %s changed while it was packed", e.RelativePath.c_str());
  // Uses the fresh data from the descriptor, so the size in the header and the size copied come
  // from the same fstat.
  WriteHeader(e, info);
  CopyData(file.Get(), e, info.st_size);
}

}  // namespace

void PackFolder(const std::string& folder, const std::string& archiveFile, TArchiveKind kind,
                const TMvProgressEvent& onProgress) {
  LibArchive();  // first, so a missing library is reported before the folder is walked
  // Runs before the packer is created, as its constructor already creates the archive file.
  const std::int64_t total = BytesToPack(folder);
  const TUtf8NamesScope utf8Names;
  TFolderPacker packer(kind, archiveFile, total, onProgress);
  packer.Start();
  try {
    WalkTree(folder, [&](const TTreeEntry& e) { packer.Add(e); });
    packer.Close();
  } catch (...) {
    packer.Finish();
    throw;
  }
  packer.Finish();
}
