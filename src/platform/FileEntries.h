#pragma once
// Single file-system entries by name: existence without following links, permission bits,
// linking and renaming that never replace an entry, and files that have no name yet.

#include <optional>
#include <string>

// True when an entry of this name exists; a symbolic link counts itself, not its target.
bool EntryExists(const std::string& path);
bool IsSymbolicLink(const std::string& path);

// Whether the process may write the entry (links followed); errno tells why not.
bool MayWrite(const std::string& path);
// Whether the process may create entries in Folder ("" is the current folder); errno tells
// why not.
bool MayCreateIn(const std::string& folder);

// The permission bits of the entry (links followed); nothing when it cannot be read.
std::optional<unsigned> PermissionBits(const std::string& path);
// Best effort: false, errno set, when the bits could not be changed.
bool SetPermissionBits(const std::string& path, unsigned bits);

// Renames Source to Target in one step unless an entry named Target exists; false, errno
// set, when nothing was renamed.
bool RenameNoReplace(const std::string& source, const std::string& target);
// Gives the file Existing (which may be an unnamed file's /proc path) the additional name
// Name; false, errno set, when Name is taken or linking fails.
bool LinkFile(const std::string& existing, const std::string& name);

// Opens a new unnamed file in Folder, its owner's alone, for reading and writing and sets Path to
// the name it can be reopened and linked by; -1 where the file system (or the kernel) has none.
// Without /proc it could never be linked into place, so that counts as having none as well.
int OpenUnnamedFile(const std::string& folder, std::string& path);
