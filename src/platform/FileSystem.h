#pragma once
// File-system operations beyond streams: replacing a file by another in one step, the
// size and modification time of a file, and the parts of a path.

#include <cstdint>
#include <optional>
#include <string>

// Renames Source to Target, replacing an existing Target atomically (both on one file
// system). Raises Exception "Cannot rename %s to %s. <reason>".
void RenameReplacing(const std::string& source, const std::string& target);

// The file a write through Path reaches: the target of Path when Path is a symbolic link to
// an existing entry (so the link stays and the file it names receives the data), else Path.
std::string ResolvedLink(const std::string& path);
// ResolvedLink for a file about to be written. A link is first opened for writing, without
// creating or truncating anything, so that the kernel's rules for following links
// (fs.protected_symlinks) and the permissions of the file it names decide, as they would
// for a shell redirect; a refusal raises EFCreateError "Cannot create file "<Path>".
// <reason>". A link to nothing is no way to a file: Path itself is returned.
std::string WritableOutputTarget(const std::string& path);
// The permission bits a file created now receives: 0666 without the process's umask.
unsigned NewFilePermissions();
// Gives File the permission bits of the existing file Model, and its owner and group as
// far as the caller may set them; false when Model does not exist.
bool CopyOwnerAndMode(const std::string& model, const std::string& file);
// Of the entry a path names, symbolic links followed; nothing when it cannot be read.
std::optional<std::int64_t> FileSizeOf(const std::string& path);
// Seconds since 1970-01-01 00:00 UTC, rounded down (negative before that date).
std::optional<std::int64_t> FileModificationTimeUtc(const std::string& path);
// Sets the modification time of Path (links followed) to Seconds since 1970-01-01 00:00 UTC,
// leaving its access time; false when the system refuses.
bool SetFileModificationTimeUtc(const std::string& path, std::int64_t seconds);

// The part after the last path delimiter ("" for "dir/").
std::string ExtractFileName(const std::string& path);
// Everything up to and including the last path delimiter ("" when there is none).
std::string ExtractFilePath(const std::string& path);
// Path without the trailing path delimiters it may end with ("/" stays "/").
std::string ExcludeTrailingPathDelimiter(const std::string& path);
// Path with its extension (from the last "." of the name part) replaced by Extension;
// Extension is appended when the name part has no ".".
std::string ChangeFileExt(const std::string& path, const std::string& extension);
