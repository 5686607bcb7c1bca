/*
 * Unpacks an archive into a temporary folder and moves it onto the target once every entry has
 * succeeded. ExtractArchive checks the target, then TArchiveUnpacker reads one header after
 * another from libarchive and passes folders, links and files to the TExtractedTree, which works
 * below the temporary folder's descriptor. Each entry is charged to the TSpaceBudget before
 * anything is created for it. File data is written here, block by block, between the tree's
 * CreateFile and FinishFile. Any error leaves by exception before the move, so the target keeps
 * its earlier state.
 */
#include "util/MorvexArchiveExtract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/FileSystem.h"
#include "util/MorvexExtractedTree.h"
#include "util/MorvexLibArchive.h"
#include "util/MorvexSevenZipUtils.h"
#include "util/MorvexTempFolder.h"
#include "util/MorvexTreeWalk.h"

namespace {

constexpr const char* kUnpackTask = "Unpack folder";
constexpr std::size_t kReadBlock = 1 << 16;

// The room left on the file system of the unpacked folder, in bytes and entries, taken once
// before the first entry: each entry is charged what it states before it is begun, and
// again for every byte it writes beyond that.
class TSpaceBudget {
 public:
  explicit TSpaceBudget(int folderFd) {
    struct statvfs fs {};
    if (::fstatvfs(folderFd, &fs) != 0) return;  // unknown: the writes themselves will tell
    block_ = std::max<std::int64_t>(static_cast<std::int64_t>(fs.f_frsize), 1);
    bytes_ = static_cast<std::int64_t>(fs.f_bavail) * block_;
    // A file system without an inode count (f_files 0) has no such limit.
    if (fs.f_files != 0) entries_ = static_cast<std::int64_t>(fs.f_favail);
  }

  // Every entry costs one inode and one block, so a flood of empty files or folders also uses up
  // the budget.
  void ChargeEntry(const std::string& entry) {
    if (entries_ && --*entries_ < 0) Refuse(entry);
    Charge(block_, entry);
  }
  // Rounds up to whole blocks: with blocks of 4096 bytes, 5000 bytes cost 2 blocks, 8192 bytes.
  // Comparing blocks instead of bytes keeps a huge stated size from overflowing the
  // multiplication. When the free space is unknown, nothing is charged.
  void Charge(std::int64_t bytes, const std::string& entry) {
    if (!bytes_) return;
    const std::int64_t blocks = bytes / block_ + (bytes % block_ != 0);
    if (blocks > *bytes_ / block_) Refuse(entry);
    *bytes_ -= blocks * block_;
  }

 private:
  [[noreturn]] static void Refuse(const std::string& entry) {
    throw Exception::CreateFmt("Not enough free space to unpack the folder (at entry %s)",
                               entry.c_str());
  }
  std::int64_t block_ = 1;
  std::optional<std::int64_t> bytes_, entries_;
};

// Prefers the UTF-8 form and falls back to the raw bytes when libarchive has none; null when the
// entry has neither.
const char* NameOf(const char* utf8, const char* raw) { return utf8 != nullptr ? utf8 : raw; }

timespec MtimeOf(archive_entry* e) {
  // UTIME_OMIT tells the system to leave the time as it is, so an entry without one is not dated
  // 1970.
  if (!LibArchive().archive_entry_mtime_is_set(e)) return {0, UTIME_OMIT};
  return {LibArchive().archive_entry_mtime(e), LibArchive().archive_entry_mtime_nsec(e)};
}

// Serves one archive: the constructor opens it, and Run reads it once from front to end. The
// progress callback is held by reference and must outlive the object.
class TArchiveUnpacker {
 public:
  TArchiveUnpacker(const std::string& archiveFile, TArchiveKind kind, int root,
                   const TMvProgressEvent& onProgress)
      : archive_(LibArchive().archive_read_new()),
        kind_(kind),
        archiveSize_(FileSizeOf(archiveFile).value_or(0)),
        tree_(root),
        budget_(root),
        onProgress_(onProgress) {
    if (!archive_) throw Exception("Out of memory");
    // Only the format asked for is enabled, and no decompression filter, so a file in another
    // format or a compressed tar fails as unreadable.
    switch (kind) {
      case TArchiveKind::SevenZip:
        LibArchive().archive_read_support_format_7zip(archive_.get());
        break;
      case TArchiveKind::Zip:
        // The seekable reader goes by the central directory at the end of the file, not by the
        // local headers alone.
        LibArchive().archive_read_support_format_zip_seekable(archive_.get());
        break;
      case TArchiveKind::Tar:
        LibArchive().archive_read_support_format_tar(archive_.get());
        break;
    }
    if (LibArchive().archive_read_open_filename(archive_.get(), archiveFile.c_str(), kReadBlock) !=
        ARCHIVE_OK)
      Unreadable();
  }

  void Run() {
    Report(0, TMvProgressState::Started);
    try {
      for (archive_entry* e = nullptr;;) {
        const int rc = LibArchive().archive_read_next_header(archive_.get(), &e);
        if (rc == ARCHIVE_EOF) break;
        // ARCHIVE_WARN still delivers a usable entry; only the codes below it, failed and fatal,
        // end the run.
        if (rc < ARCHIVE_WARN) Unreadable();
        Unpack(e);
        // Index -1 means the filter nearest the file, so this counts bytes of the archive itself
        // and can be compared with archiveSize_.
        Report(LibArchive().archive_filter_bytes(archive_.get(), -1), TMvProgressState::Processing);
      }
      // Comes after the last entry, because creating anything inside a folder changes that
      // folder's modification time.
      tree_.FinishFolders();
    } catch (...) {
      // A failure reports Finished too, so each Started has its counterpart before the exception
      // goes on.
      Report(archiveSize_, TMvProgressState::Finished);
      throw;
    }
    Report(archiveSize_, TMvProgressState::Finished);
  }

 private:
  [[noreturn]] void Unreadable() {
    throw EArchiveNotReadable("Cannot read the archive. " + ArchiveErrorText(archive_.get()));
  }
  void Report(std::int64_t pos, TMvProgressState state) {
    if (onProgress_) onProgress_(archiveSize_, std::min(pos, archiveSize_), kUnpackTask, state);
  }
  void Unpack(archive_entry* e);
  void UnpackFile(archive_entry* e, const std::string& name);

  TArchiveReader archive_;
  const TArchiveKind kind_;
  const std::int64_t archiveSize_;
  TExtractedTree tree_;
  TSpaceBudget budget_;
  const TMvProgressEvent& onProgress_;
};

void TArchiveUnpacker::Unpack(archive_entry* e) {
  const char* raw =
      NameOf(LibArchive().archive_entry_pathname_utf8(e), LibArchive().archive_entry_pathname(e));
  if (raw == nullptr) Unreadable();
  const std::string name = raw;
  budget_.ChargeEntry(name);
  // Tested before the file type, since a hard link entry can also carry the type of a regular
  // file. Data stored with it is not read.
  if (const char* link = NameOf(LibArchive().archive_entry_hardlink_utf8(e),
                                LibArchive().archive_entry_hardlink(e))) {
    tree_.AddHardLink(name, link);
    return;
  }
  switch (LibArchive().archive_entry_filetype(e)) {
    case AE_IFDIR:
      tree_.AddFolder(name, LibArchive().archive_entry_perm(e), MtimeOf(e));
      return;
    case AE_IFLNK: {
      const char* target =
          NameOf(LibArchive().archive_entry_symlink_utf8(e), LibArchive().archive_entry_symlink(e));
      if (target == nullptr) Unreadable();
      tree_.AddSymlink(name, target, MtimeOf(e));
      return;
    }
    case AE_IFREG:
      UnpackFile(e, name);
      return;
    default:
      throw Exception::CreateFmt(
          "Archive entry %s refused: only files, folders and links are unpacked", name.c_str());
  }
}

void TArchiveUnpacker::UnpackFile(archive_entry* e, const std::string& name) {
  const bool stated = LibArchive().archive_entry_size_is_set(e) != 0;
  const std::int64_t size = stated ? LibArchive().archive_entry_size(e) : 0;
  // An uncompressed archive holds every byte of its files. Sparse files are the exception,
  // but no packer of these containers writes them, and their holes could state any size.
  if (stated && kind_ == TArchiveKind::Tar && size > archiveSize_)
    throw Exception::CreateFmt("Archive entry %s refused: it is larger than the archive",
                               name.c_str());
  // The whole stated size is charged before the file is created, so one that cannot fit is refused
  // without writing any of it.
  if (stated) budget_.Charge(size, name);
  const TFileDescriptor file = tree_.CreateFile(name);
  std::int64_t end = 0;
  for (;;) {
    const void* data = nullptr;
    std::size_t length = 0;
    la_int64_t offset = 0;
    const int rc = LibArchive().archive_read_data_block(archive_.get(), &data, &length, &offset);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN) Unreadable();
    // Taken from the block's offset, not from a running total, so holes count towards the size as
    // well.
    const auto blockEnd = static_cast<std::int64_t>(offset + static_cast<la_int64_t>(length));
    if (stated && blockEnd > size)
      throw Exception::CreateFmt("Archive entry %s refused: it is larger than its stated size",
                                 name.c_str());
    // With no stated size nothing was charged for the data beforehand, so each block is charged as
    // it arrives.
    if (!stated) budget_.Charge(static_cast<std::int64_t>(length), name);
    // Holes between blocks stay holes: the file is written where each block belongs.
    for (std::size_t done = 0; done < length;) {
      const ssize_t n = ::pwrite(file.Get(), static_cast<const char*>(data) + done, length - done,
                                 offset + static_cast<la_int64_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) RaiseSystemError("write", name);
      // pwrite may take only part of a block; the loop goes on with the rest at the matching
      // offset.
      done += static_cast<std::size_t>(n);
    }
    end = std::max(end, blockEnd);
  }
  // Only a sparse file may end in a hole; any other file that stops short is damaged.
  if (stated && end < size && LibArchive().archive_entry_sparse_count(e) == 0)
    throw EArchiveNotReadable(FormatText(
        "Cannot read the archive. Entry %s is shorter than its stated size", name.c_str()));
  // Writing blocks does not create a hole at the end. A sparse file of 10000 bytes whose last
  // block ends at 8192 gets its full length only here.
  if (::ftruncate(file.Get(), stated ? size : end) != 0) RaiseSystemError("write", name);
  // Mode and time are handed over after the last write, which would otherwise change the time
  // again.
  tree_.FinishFile(file.Get(), name, LibArchive().archive_entry_perm(e), MtimeOf(e));
}

}  // namespace

void CheckExtractTarget(const std::string& folder) {
  const std::string name = ExcludeTrailingPathDelimiter(folder);
  struct stat info {};
  // lstat does not follow links, so a dangling link still counts as a taken name. On any other
  // error info stays zeroed, is no folder, and leads to the refusal.
  if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) return;
  if (S_ISDIR(info.st_mode)) {
    const TFileDescriptor dir(
        ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A folder that cannot be opened, or that became a link after lstat, is refused like one with
    // content.
    if (dir.Valid() && FolderEntryNames(dir.Get(), name).empty()) return;
  }
  throw Exception::CreateFmt("Output folder %s already exists", folder.c_str());
}

void ExtractArchive(const std::string& archiveFile, const std::string& folder, TArchiveKind kind,
                    const TMvProgressEvent& onProgress) {
  LibArchive();  // first, so a missing library is reported before any folder is made
  CheckExtractTarget(folder);
  TMorvexTempFolder unpacked(folder);
  const TUtf8NamesScope utf8Names;
  // The unpacker is a temporary and is gone by the end of this statement, before the tree is
  // moved.
  TArchiveUnpacker(archiveFile, kind, unpacked.Fd(), onProgress).Run();
  unpacked.MoveOnto(folder);
}
