#pragma once
// zlib compression of one file into another (deflate level 9, 15-bit window, memory
// level 8, zlib wrapper), moving data in pieces of at most 1 MiB.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Exceptions.h"
#include "util/MorvexProgress.h"

// The zlib steps read their input, and report their progress, in pieces of this size.
inline constexpr std::int64_t kZLibPieceSize = 1048576;

class TStream;

void ZLib_Compress(const std::string& source, const std::string& dest,
                   const TMvProgressEvent& onProgress);
// Decodes in one pass; progress runs over the compressed input. A damaged stream raises
// EZLibError; Dest then holds what was decoded so far (the caller cleans up).
void Zlib_Decompress(const std::string& source, const std::string& dest,
                     const TMvProgressEvent& onProgress);

// The reports Zlib_Decompress gives for Size bytes of compressed data, for an inflation
// done on the way (TInflatingStream) that came to Reached and ended as Succeeded says.
void ZLib_ReportDecompression(const TMvProgressEvent& onProgress, std::int64_t size,
                              std::int64_t reached, bool succeeded);

// Receives a compressed stream piece by piece, in order.
using TZLibSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

// The zlib stream of ZLib_Compress (level 9, 15-bit window, memory level 8, zlib wrapper),
// compressed on several threads (Threads 0: one per usable core, at most 16, and below 1 MiB
// of input none: the calling thread compresses alone). The input is cut into
// blocks of 512 KiB, each deflated on its own with the 32 KiB before it as its dictionary and
// ended on a byte boundary; the last one ends the stream, and the Adler-32 of the whole
// follows. The result depends on the input alone, never on the number of threads, and up to
// 512 KiB it is exactly that of ZLib_Compress; beyond, it is a few bytes per block larger.
// Progress as ZLib_Compress reports it, on the calling thread.
void ZLib_CompressParallel(TStream& source, std::int64_t size, const TZLibSink& sink,
                           const TMvProgressEvent& onProgress, unsigned threads = 0);
void ZLib_CompressParallel(const std::string& source, const std::string& dest,
                           const TMvProgressEvent& onProgress, unsigned threads = 0);

class EZLibError : public Exception {
 public:
  using Exception::Exception;
};
