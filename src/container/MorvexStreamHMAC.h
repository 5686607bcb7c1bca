#pragma once
// HMAC (RFC 2104) over data that arrives in pieces: a region of a stream, read in chunks,
// or whatever a writer passes through. Whole containers are authenticated this way without
// loading them. The results equal TDECHashAuthentication::HMAC over the same bytes.

#include <cstdint>
#include <memory>
#include <string>

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECTypes.h"
#include "dec/hash/DECHashBase.h"

class TStream;
class TDECHashExtended;

// One HMAC computation: the inner hash starts with the key pad; the message goes into
// Inner() (Calc, or CalcStream without finalising); Finish gives the result.
class TStreamHMAC {
 public:
  TStreamHMAC(TDECHashClass cls, TByteView key);
  TStreamHMAC(const TStreamHMAC&) = delete;
  TStreamHMAC& operator=(const TStreamHMAC&) = delete;

  TDECHashExtended& Inner() { return *hash_; }
  TBytes Finish();

 private:
  std::unique_ptr<TDECHash> owner_;
  TDECHashExtended* hash_ = nullptr;
  TSecretBytes outerPad_;
};

struct TDECHashExtendedAuthentication {
  // The HMAC of the Size bytes after the stream's position (none when Size <= 0); the
  // position ends Size bytes further on. Progress comes from the hash's stream reading.
  static TBytes HMACStream(TDECHashClass cls, TByteView key, TStream& stream, std::int64_t size,
                           const TDECProgressEvent& onProgress = {});
  // HMACStream over the whole file.
  static TBytes HMACFile(TDECHashClass cls, TByteView key, const std::string& fileName,
                         const TDECProgressEvent& onProgress = {});
};
