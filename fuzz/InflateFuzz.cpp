// The inflation of a zlib stream, on arbitrary bytes, by each engine. Where ISA-L is
// installed both engines read every input, and every stream zlib accepts must come out of
// ISA-L with the same bytes (ISA-L may accept a few hand-made code tables zlib refuses).
// The input's first byte picks the size of the pieces it is written in, so streams cut at
// every kind of place are tried.

#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/Stream.h"
#include "util/MorvexIsalInflate.h"
#include "util/MorvexZLibInflate.h"

namespace {

// Bounds the work of a stream that expands without end.
constexpr std::int64_t kMaxOutput = 4 << 20;

struct TInflation {
  bool Accepted = false;
  TBytes Bytes;
};

TInflation Inflate(TInflateEngine engine, const std::uint8_t* data, std::size_t size,
                   std::size_t pieceSize) {
  TInflation result;
  TMemoryStream out;
  RefusalIsFine([&] {
    TInflatingStream inflating(out, kMaxOutput, engine);
    for (std::size_t at = 0; at < size; at += pieceSize)
      inflating.WriteBuffer(data + at, static_cast<std::int64_t>(std::min(pieceSize, size - at)));
    inflating.Finish();
    result.Accepted = true;
  });
  result.Bytes = std::move(out.Bytes());
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpLibraryAsTheToolsDo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = data[0] < 128 ? std::size_t{data[0]} + 1 : size;
  const TInflation zlib = Inflate(TInflateEngine::ZLib, data + 1, size - 1, pieceSize);
  if (!IsalInflateAvailable()) return 0;
  const TInflation isal = Inflate(TInflateEngine::Isal, data + 1, size - 1, pieceSize);
  FuzzCheck(!zlib.Accepted || (isal.Accepted && isal.Bytes == zlib.Bytes),
            "ISA-L inflates every stream zlib accepts as zlib does");
  return 0;
}
