/*
 * Deflates or inflates one file into another piece by piece, so the buffers do not grow with the
 * file. Compression drives deflate directly, while decompression pours its pieces into a
 * TInflatingStream, which keeps a failure until Finish raises it. Both report progress by input
 * position, and the last function replays such reports for an inflation done elsewhere.
 */
#include "util/MorvexZLib.h"

#include <zlib.h>

#include <algorithm>

#include "dec/core/DECSecretBytes.h"
#include "platform/Stream.h"
#include "util/MorvexZLibInflate.h"
#include "util/MorvexZLibMemory.h"

namespace {

const char* ZLibMessage(const z_stream& z, int code) {
  if (z.msg != nullptr) return z.msg;
  return code == Z_BUF_ERROR ? "unexpected end of the compressed data" : zError(code);
}

// An empty callback is skipped. The callback takes the task before the state, the reverse of the
// order here.
void Report(const TMvProgressEvent& onProgress, std::int64_t size, std::int64_t pos,
            TMvProgressState state, const char* task) {
  if (onProgress) onProgress(size, pos, task, state);
}

// Owns a z_stream and the piece buffers, which hold plaintext.
class ZStream {
 public:
  ZStream() : in_(kZLibPieceSize), out_(kZLibPieceSize) {}
  z_stream z{};
  TSecretBytes in_, out_;

  // Writes what the last call produced into Dest.
  void Drain(TStream& dest) {
    const auto produced = static_cast<std::int64_t>(out_.size() - z.avail_out);
    dest.WriteBuffer(out_.data(), produced);
    z.next_out = out_.data();
    z.avail_out = static_cast<uInt>(out_.size());
  }
};

}  // namespace

void ZLib_Compress(const std::string& source, const std::string& dest,
                   const TMvProgressEvent& onProgress) {
  TFileStream in(source, TFileMode::fmOpenRead);
  const std::int64_t size = in.Size();
  Report(onProgress, size, 0, TMvProgressState::Started, "ZLib compress");
  TFileStream out(dest, TFileMode::fmCreate);
  ZStream zs;
  UseWipingAllocator(zs.z);
  if (deflateInit2(&zs.z, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EZLibError("zlib compressor could not be initialised");
  zs.z.next_out = zs.out_.data();
  zs.z.avail_out = static_cast<uInt>(zs.out_.size());
  try {
    std::int64_t position = 0;
    int flush = Z_NO_FLUSH;
    do {
      // New input is read only once deflate has taken the last piece. A file of 2.5 MiB gives
      // pieces of 1, 1 and 0.5 MiB and then Z_FINISH; an empty file goes straight to Z_FINISH.
      if (zs.z.avail_in == 0 && flush == Z_NO_FLUSH) {
        if (position < size) {
          Report(onProgress, size, position, TMvProgressState::Processing, "ZLib compress");
          const std::int64_t n = std::min(size - position, kZLibPieceSize);
          in.ReadBuffer(zs.in_.data(), n);
          position += n;
          zs.z.next_in = zs.in_.data();
          zs.z.avail_in = static_cast<uInt>(n);
        } else {
          flush = Z_FINISH;
        }
      }
      const int code = deflate(&zs.z, flush);
      // Z_BUF_ERROR only means that this call could make no progress, so it does not end the loop.
      if (code == Z_STREAM_ERROR) throw EZLibError(ZLibMessage(zs.z, code));
      zs.Drain(out);
      if (code == Z_STREAM_END) break;
    } while (true);
  } catch (...) {
    // ZStream's destructor does not release zlib's state, so both ways out must call deflateEnd.
    deflateEnd(&zs.z);
    throw;
  }
  deflateEnd(&zs.z);
  Report(onProgress, size, size, TMvProgressState::Finished, "ZLib compress");
}

void Zlib_Decompress(const std::string& source, const std::string& dest,
                     const TMvProgressEvent& onProgress) {
  TFileStream in(source, TFileMode::fmOpenRead);
  const std::int64_t size = in.Size();
  Report(onProgress, size, 0, TMvProgressState::Started, "ZLib decompress");
  TFileStream out(dest, TFileMode::fmCreate);
  TInflatingStream inflating(out, -1, InflateEngineFor(size));
  TSecretBytes piece(static_cast<std::size_t>(std::min(size, kZLibPieceSize)));
  for (std::int64_t position = 0; position < size && !inflating.Failed();) {
    Report(onProgress, size, position, TMvProgressState::Processing, "ZLib decompress");
    const std::int64_t n = std::min(size - position, kZLibPieceSize);
    in.ReadBuffer(piece.data(), n);
    inflating.WriteBuffer(piece.data(), n);
    position += n;
  }
  // Raises before the Finished report is given. An empty source fails here too, as its zlib stream
  // never ended.
  inflating.Finish();
  Report(onProgress, size, size, TMvProgressState::Finished, "ZLib decompress");
}

void ZLib_ReportDecompression(const TMvProgressEvent& onProgress, std::int64_t size,
                              std::int64_t reached, bool succeeded) {
  Report(onProgress, size, 0, TMvProgressState::Started, "ZLib decompress");
  // With 2621440 bytes and a failure at 1500000, the reports are for 0 and 1048576; the piece at
  // 2097152 was never begun.
  for (std::int64_t position = 0; position < size && position <= reached;
       position += kZLibPieceSize)
    Report(onProgress, size, position, TMvProgressState::Processing, "ZLib decompress");
  if (succeeded) Report(onProgress, size, size, TMvProgressState::Finished, "ZLib decompress");
}
