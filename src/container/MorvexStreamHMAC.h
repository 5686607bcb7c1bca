#pragma once
// HMAC (RFC 2104) over a region of a stream, read in chunks, so whole containers can be
// authenticated without loading them. The result equals TDECHashAuthentication::HMAC over
// the same bytes.

#include <cstdint>
#include <string>

#include "dec/cipher/DECTypes.h"
#include "dec/hash/DECHashBase.h"

class TStream;

struct TDECHashExtendedAuthentication {
  // The HMAC of the Size bytes after the stream's position (none when Size <= 0); the
  // position ends Size bytes further on. Progress comes from the hash's stream reading.
  static TBytes HMACStream(TDECHashClass cls, TByteView key, TStream& stream, std::int64_t size,
                           const TDECProgressEvent& onProgress = {});
  // HMACStream over the whole file.
  static TBytes HMACFile(TDECHashClass cls, TByteView key, const std::string& fileName,
                         const TDECProgressEvent& onProgress = {});
};
