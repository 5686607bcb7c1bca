#pragma once
// The entries of an archive being placed below a folder that belongs to the unpacker. Every
// name is checked before anything is written: no absolute paths, no "..", nothing through a
// symbolic link or a file, no entry twice, hard links only to files already placed. Every
// folder on the way is opened relative to its parent without following links, so a link
// the archive itself created never leads a later entry out of the tree. Permissions are
// the stored bits without set-user-ID, set-group-ID and sticky, masked by the umask.

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "util/MorvexFileDescriptor.h"

class TExtractedTree {
 public:
  // Root: a descriptor of the (empty) folder the entries go into, owned by the caller.
  explicit TExtractedTree(int root);

  void AddFolder(const std::string& entry, mode_t mode, const timespec& mtime);
  void AddSymlink(const std::string& entry, const std::string& target, const timespec& mtime);
  void AddHardLink(const std::string& entry, const std::string& target);
  // A new file, open for writing; FinishFile gives it its attributes.
  TFileDescriptor CreateFile(const std::string& entry);
  void FinishFile(int fd, const std::string& entry, mode_t mode, const timespec& mtime);
  // The folders' permissions and times, last, so that writing into them neither fails on
  // their permissions nor changes their times.
  void FinishFolders();

 private:
  struct TPlace {
    int Parent;        // -1 for the root itself
    std::string Name;  // in Parent
    std::string Path;  // below the root, normalised
  };
  struct TFolderAttributes {
    mode_t Mode;
    timespec Mtime;
  };

  // The folder that receives Name (created on the way where missing) and the name there;
  // refusals name Entry, the archive entry being unpacked.
  TPlace PlaceOf(const std::string& name, const std::string& entry, bool createFolders);
  int OpenFolder(const std::vector<std::string>& parts, const std::string& entry,
                 bool createFolders);
  mode_t Permitted(mode_t stored) const;

  int root_;
  mode_t umask_;
  std::map<std::string, TFolderAttributes> folders_;
  // The folder of the previous entry, which is most often the folder of the next one.
  std::string cachedPath_;
  TFileDescriptor cachedFolder_;
};
