#include "container/MorvexDigestStream.h"

#include <algorithm>
#include <limits>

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
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (count > 0) {
    const std::int64_t n = std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max());
    hash_.Calc(bytes, static_cast<std::int32_t>(n));
    bytes += n;
    count -= n;
    digested_ += n;
  }
}
