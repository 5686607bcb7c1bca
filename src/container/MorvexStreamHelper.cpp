/*
 * Converts between typed values and the bytes of a stream, starting at the stream's current
 * position and moving it along. Integers pass through small local buffers with an explicit byte
 * order, so the stored form does not depend on the machine. Variable-length reads check the
 * requested length against what remains before they allocate. No lengths are stored or looked for
 * here; callers must keep track of them.
 */
#include "container/MorvexStreamHelper.h"

#include "platform/ByteOrder.h"
#include "platform/Exceptions.h"

namespace {

// A length no stream can satisfy is a read past its end.
std::size_t ReadableLength(const TStream& stream, std::int64_t length) {
  // Comparing with the remainder avoids adding length to the position, which could overflow. At
  // position 90 of 100 bytes, 10 pass and 11 are refused, and a huge length from a damaged header
  // fails before any memory is reserved.
  if (length < 0 || length > stream.Size() - stream.Position())
    throw EReadError("Stream read error");
  return static_cast<std::size_t>(length);
}

}  // namespace

std::uint8_t TStreamHelper::ReadByte() {
  std::uint8_t b = 0;
  stream_.ReadBuffer(&b, 1);
  return b;
}

// The bytes 00 00 01 00 give 256.
std::uint32_t TStreamHelper::ReadLongBE() {
  std::uint8_t b[4];
  stream_.ReadBuffer(b, sizeof b);
  return LoadBE32(b);
}

// The bytes 00 01 00 00 give 256, and four FF bytes give -1 through the cast to signed.
std::int32_t TStreamHelper::ReadInt32() {
  std::uint8_t b[4];
  stream_.ReadBuffer(b, sizeof b);
  return static_cast<std::int32_t>(LoadLE32(b));
}

std::int64_t TStreamHelper::ReadInt64() {
  std::uint8_t b[8];
  stream_.ReadBuffer(b, sizeof b);
  return static_cast<std::int64_t>(LoadLE64(b));
}

// The bytes are taken as they lie, with no swapping of the GUID's fields.
TGUID TStreamHelper::ReadGuid() {
  TGUID guid{};
  stream_.ReadBuffer(guid.data(), static_cast<std::int64_t>(guid.size()));
  return guid;
}

// A length of 0 gives an empty string and leaves the position where it is.
RawByteString TStreamHelper::ReadRawByteString(std::int64_t length) {
  RawByteString bytes(ReadableLength(stream_, length), '\0');
  stream_.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

TBytes TStreamHelper::ReadRawBytes(std::int64_t length) {
  TBytes bytes(ReadableLength(stream_, length));
  stream_.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

void TStreamHelper::WriteByte(std::uint8_t value) { stream_.WriteBuffer(&value, 1); }

void TStreamHelper::WriteLongBE(std::uint32_t value) {
  std::uint8_t b[4];
  StoreBE32(b, value);
  stream_.WriteBuffer(b, sizeof b);
}

void TStreamHelper::WriteInt32(std::int32_t value) {
  std::uint8_t b[4];
  // The cast to unsigned keeps the bit pattern, so -1 is written as four FF bytes and ReadInt32
  // returns it unchanged.
  StoreLE32(b, static_cast<std::uint32_t>(value));
  stream_.WriteBuffer(b, sizeof b);
}

void TStreamHelper::WriteInt64(std::int64_t value) {
  std::uint8_t b[8];
  StoreLE64(b, static_cast<std::uint64_t>(value));
  stream_.WriteBuffer(b, sizeof b);
}

void TStreamHelper::WriteGuid(const TGUID& guid) {
  stream_.WriteBuffer(guid.data(), static_cast<std::int64_t>(guid.size()));
}

// Writes the bytes alone, without length or terminator, so a reader must learn the length from
// elsewhere, such as a field written earlier.
void TStreamHelper::WriteRawByteString(const RawByteString& bytes) {
  stream_.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TStreamHelper::WriteRawBytes(TByteView bytes) {
  stream_.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
