/*
 * Gives commands a seekable input and holds back their result. Input is taken from the --in bytes,
 * else from a regular file on standard input, else from a temporary copy; Print, called last,
 * rewinds the result and writes it out.
 */
#include "kit/KitStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Console.h"

namespace {

constexpr std::int64_t kPieceSize = 1 << 16;

std::string TemporaryName() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/" +
         Morvex4X_TempMarker();
}

bool StandardInputIsAFile() {
  struct stat info {};
  return ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TKitInputStream::TKitInputStream(const TKitArgs& args) {
  if (args.Value("--in")) {
    stream_ = std::make_unique<TMemoryStream>(args.Input());
  } else if (StandardInputIsAFile()) {
    const off_t position = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    stream_ = std::make_unique<TFileStream>("/proc/self/fd/0", TFileMode::fmOpenRead);
    // Opening the path again starts at byte 0, so the offset already reached on standard input is
    // carried over; a failed lseek gives -1 and counts as 0.
    stream_->SetPosition(position > 0 ? position : 0);
  } else {
    // copy_ is declared before stream_, so the file outlives the stream that reads it.
    copy_ = std::make_unique<TMorvexTempFile>(TemporaryName);
    TFileStream& copy = copy_->Stream();
    args.ReadInput([&](TByteView piece) {
      copy.WriteBuffer(piece.data(), static_cast<std::int64_t>(piece.size()));
    });
    copy.SetPosition(0);
    stream_ = std::make_unique<TFileStream>(copy_->Path(), TFileMode::fmOpenRead);
  }
}

TKitResultStream::TKitResultStream() : file_(TemporaryName) {}

void TKitResultStream::Print(const TKitArgs& args) {
  TStream& result = Stream();
  result.SetPosition(0);
  TBytes piece(static_cast<std::size_t>(kPieceSize));
  for (std::int64_t n; (n = result.Read(piece.data(), kPieceSize)) > 0;) {
    const TByteView bytes(piece.data(), static_cast<std::size_t>(n));
    // A byte becomes two digits whatever its neighbours, so the hex of the pieces joins without
    // seams.
    ConsoleWrite(args.Raw() ? AsRaw(bytes) : HexEncode(bytes));
  }
  if (!args.Raw()) ConsoleWrite("\n");
}
