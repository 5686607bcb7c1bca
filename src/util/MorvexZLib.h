#pragma once
// zlib compression of one file into another (deflate level 9, 15-bit window, memory
// level 8, zlib wrapper), moving data in pieces of at most 1 MiB.

#include <string>

#include "platform/Exceptions.h"
#include "util/MorvexProgress.h"

void ZLib_Compress(const std::string& source, const std::string& dest,
                   const TMvProgressEvent& onProgress);
// Decodes in one pass; progress runs over the compressed input. A damaged stream raises
// EZLibError; Dest then holds what was decoded so far (the caller cleans up).
void Zlib_Decompress(const std::string& source, const std::string& dest,
                     const TMvProgressEvent& onProgress);

class EZLibError : public Exception {
 public:
  using Exception::Exception;
};
