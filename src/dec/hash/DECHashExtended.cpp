/*
 * Hashes a stream or file in bounded chunks and gives the digest as bytes or formatted text. The
 * file overloads open the file and pass it to the stream overloads, which end up in
 * HashStreamSection; that reads, calls Calc and reports progress. The overloads that return a
 * digest call Init first and finish the hash. The one with doFinalize leaves Init to its caller,
 * so several sections can feed one running computation.
 */
#include <algorithm>

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECStreamChunk.h"
#include "dec/core/DECUtil.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Stream.h"

DEC_DEFINE_ABSTRACT_HASH_CLASS(TDECHashExtended, TDECHashAuthentication);

void TDECHashExtended::HashStreamSection(TStream* stream, std::int64_t size,
                                         const TDECProgressEvent& onProgress, bool finalize) {
  Assert(stream != nullptr, "Stream to calculate hash on is not assigned");
  std::int64_t end = 0;
  TSecretBytes chunk;
  try {
    const std::int64_t start = stream->Position();
    // A negative size means everything from the current position to the end of the stream.
    if (size < 0) size = stream->Size() - start;
    // The partial byte must not reach Calc as a full one: with size 10 and FFinalByteLength 3,
    // nine bytes are hashed and the tenth goes to FPaddingByte before Done.
    const bool finalByte = finalize && FFinalByteLength != 0;
    if (finalByte) --size;
    end = start + size;
    ReportStreamProgress(onProgress, end, 0, TDECProgressState::Started);
    const std::int64_t chunkLength = StreamChunkLength(FBufferSize);
    chunk.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(size, 0, chunkLength)));
    std::int64_t position = start;
    while (size > 0) {
      const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), size);
      stream->ReadBuffer(chunk.data(), n);
      Calc(chunk.data(), static_cast<std::int32_t>(n));
      size -= n;
      position += n;
      ReportStreamProgress(onProgress, end, position, TDECProgressState::Processing);
    }
    if (finalByte) stream->ReadBuffer(&FPaddingByte, 1);
    if (finalize) Done();
  } catch (...) {
    // Listeners get Finished on failure too, before the exception goes on; end is still 0 if the
    // failure came before it was computed.
    ReportStreamProgress(onProgress, end, end, TDECProgressState::Finished);
    throw;
  }
  ReportStreamProgress(onProgress, end, end, TDECProgressState::Finished);
}

void TDECHashExtended::CalcStream(TStream* stream, std::int64_t size, TBytes& hashResult,
                                  const TDECProgressEvent& onProgress) {
  Assert(stream != nullptr, "Stream to calculate hash on is not assigned");
  hashResult.clear();
  Init();
  HashStreamSection(stream, size, onProgress, true);
  hashResult = DigestAsBytes();
}

RawByteString TDECHashExtended::CalcStream(TStream* stream, std::int64_t size,
                                           TDECFormatClass format,
                                           const TDECProgressEvent& onProgress) {
  TBytes digest;
  CalcStream(stream, size, digest, onProgress);
  // This copy is not needed: the text is made from the hash object's own digest, which is still
  // there after Done.
  WipeBytes(digest);
  return DigestAsRawByteString(format);
}

void TDECHashExtended::CalcStream(TStream* stream, std::int64_t size,
                                  const TDECProgressEvent& onProgress, bool doFinalize) {
  HashStreamSection(stream, size, onProgress, doFinalize);
}

void TDECHashExtended::CalcFile(const std::string& fileName, TBytes& hashResult,
                                const TDECProgressEvent& onProgress) {
  TFileStream file(fileName, TFileMode::fmOpenRead);
  CalcStream(&file, file.Size(), hashResult, onProgress);
}

RawByteString TDECHashExtended::CalcFile(const std::string& fileName, TDECFormatClass format,
                                         const TDECProgressEvent& onProgress) {
  TFileStream file(fileName, TFileMode::fmOpenRead);
  return CalcStream(&file, file.Size(), format, onProgress);
}
