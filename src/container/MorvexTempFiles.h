#pragma once
// Temporary files of the container operations. Each lives beside the file it stands in
// for, carries "_Tmp_" and ten random letters or digits in its name, is created
// exclusively (an existing entry is never opened), and is wiped and removed unless it was
// moved into place. Results are written to one of them and renamed onto their target only
// when everything has succeeded, so a failure leaves an existing target untouched.

#include <functional>
#include <memory>
#include <string>

#include "platform/Stream.h"
#include "util/MorvexSevenZipUtils.h"

// "_Tmp_" and ten random characters of [a-zA-Z0-9].
std::string Morvex4X_TempTag();
// The archive of a folder: Path without a trailing delimiter, the tag, then the archive
// format's extension (".pack" when it has none).
std::string Morvex4X_ArchiveTempName(const std::string& path, const TGUID& format);
// A zlib copy: Path with its extension (from the last "." of its name part) replaced by the
// tag and ".z"; appended when the name has no extension.
std::string Morvex4X_ZLibTempName(const std::string& path);
// The stand-in for a result: Path followed by the tag.
std::string Morvex4X_ResultTempName(const std::string& path);
// The file a result replaces: the target of Path when Path is a symbolic link to an
// existing entry, else Path itself. Writing a result through a link keeps the link.
std::string Morvex4X_ResolveLink(const std::string& path);

class TTemporaryFile {
 public:
  // Creates the file exclusively under a name from MakeName, drawing a new name while one
  // is taken; the file is open for reading and writing.
  explicit TTemporaryFile(const std::function<std::string()>& makeName);
  // Closes the stream, then wipes and removes the file unless it was moved or kept.
  ~TTemporaryFile();
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  const std::string& Name() const { return name_; }
  // The open stream; EAssertionFailed after CloseStream.
  TFileStream& Stream();
  void CloseStream();

  // Renames the file onto Target, replacing a file of that name; afterwards this object
  // owns nothing. Raises with the system's reason when the rename fails.
  void MoveOnto(const std::string& target);
  // Renames the file to Target only when no entry of that name exists; true when moved.
  bool MoveToUnusedName(const std::string& target);
  // Leaves the file where it is, under its temporary name.
  void Keep();

 private:
  std::string name_;
  std::unique_ptr<TFileStream> stream_;
  bool owned_ = true;
};
