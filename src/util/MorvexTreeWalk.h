#pragma once
// A walk over a folder tree by descriptor: every folder is opened relative to its parent
// without following symbolic links, so a link (or a folder swapped for one while the walk
// runs) never leads it out of the tree.

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

struct TTreeEntry {
  int ParentFd;                     // the folder holding the entry
  const std::string& Name;          // its name in that folder
  const std::string& RelativePath;  // below the root, "/"-separated
  const struct stat& Info;          // of the entry itself, links not followed
};

// Opens Folder (a link to a folder counts as the folder) and visits everything below it,
// each folder before its content, the names of a folder in byte order.
void WalkTree(const std::string& folder, const std::function<void(const TTreeEntry&)>& visit);

// The names in the open folder FolderFd but "." and "..", in byte order; ShownName is for
// the error message.
std::vector<std::string> FolderEntryNames(int folderFd, const std::string& shownName);
