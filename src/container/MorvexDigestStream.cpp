/*
 * Forwards each transfer to the inner stream first and then digests just the bytes reported as
 * moved, so a short read adds no more than arrived.
 */
#include "container/MorvexDigestStream.h"

#include "platform/Exceptions.h"

std::int64_t TDigestStream::Read(void* buffer, std::int64_t count) {
  const std::int64_t got = inner_.Read(buffer, count);
  Digest(buffer, got);
  return got;
}

std::int64_t TDigestStream::Write(const void* buffer, std::int64_t count) {
  const std::int64_t put = inner_.Write(buffer, count);
  Digest(buffer, put);
  return put;
}

std::int64_t TDigestStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  Assert(offset == 0 && origin == TSeekOrigin::soCurrent, "A digest stream cannot seek");
  return inner_.Seek(0, TSeekOrigin::soCurrent);
}

void TDigestStream::SetSize(std::int64_t) {
  throw EAssertionFailed("A digest stream cannot resize");
}

void TDigestStream::Digest(const void* data, std::int64_t count) {
  // Stops a negative count before the cast, where -1 would become a huge length.
  if (count <= 0) return;
  digest_.Add(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(count));
}
