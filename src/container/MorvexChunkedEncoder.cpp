#include "container/MorvexChunkedEncoder.h"

#include <algorithm>

#include "dec/core/DECStreamChunk.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

TChunkedEncoder::TChunkedEncoder(TDECFormattedCipher& cipher, TStream& dest)
    : cipher_(cipher), dest_(dest), chunk_(StreamChunkLength(cipher.InstanceContext().BlockSize)) {}

void TChunkedEncoder::Add(const std::uint8_t* data, std::size_t size) {
  const auto chunk = static_cast<std::size_t>(chunk_);
  while (size > 0) {
    // A full chunk is encrypted only once more data follows it: the last piece is padded.
    if (pending_.size() == chunk) EncodeChunk();
    const std::size_t n = std::min(size, chunk - pending_.size());
    pending_.insert(pending_.end(), data, data + n);
    length_ += static_cast<std::int64_t>(n);
    data += n;
    size -= n;
  }
  Write(false);
}

void TChunkedEncoder::EncodeChunk() {
  piece_.resize(pending_.size());
  cipher_.Encode(pending_.data(), piece_.data(), static_cast<std::int32_t>(pending_.size()));
  out_.insert(out_.end(), piece_.begin(), piece_.end());
  pending_.clear();
}

std::int64_t TChunkedEncoder::Finish() {
  Assert(!pending_.empty(), "Chunked encryption of empty data");
  if (cipher_.PaddingClass() != nullptr && cipher_.PaddingMode() != pmNone)
    pending_ = cipher_.PaddingClass()->PaddedSecret(pending_, cipher_.InstanceContext().BlockSize);
  EncodeChunk();
  Write(true);
  return length_;
}

void TChunkedEncoder::Write(bool all) {
  if (out_.empty() || (static_cast<std::int64_t>(out_.size()) < kFilePieceSize && !all)) return;
  dest_.WriteBuffer(out_.data(), static_cast<std::int64_t>(out_.size()));
  out_.clear();
}
