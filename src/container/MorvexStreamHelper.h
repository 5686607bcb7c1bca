#pragma once
// Typed fields of the container formats on top of a byte stream. Every reader consumes
// exactly its bytes or raises the stream read error (EReadError); every writer appends at
// the current position or raises the stream write error.
//
//   TStreamHelper out(stream);
//   out.WriteLongBE(identity);
//   const std::uint8_t flags = TStreamHelper(in).ReadByte();

#include <cstdint>

#include "dec/core/DECTypes.h"
#include "platform/Stream.h"
#include "util/MorvexSevenZipUtils.h"

class TStreamHelper {
 public:
  explicit TStreamHelper(TStream& stream) : stream_(stream) {}

  std::uint8_t ReadByte();
  std::uint32_t ReadLongBE();  // most significant byte first
  std::int32_t ReadInt32();    // least significant byte first
  std::int64_t ReadInt64();    // least significant byte first
  TGUID ReadGuid();            // the 16 bytes in memory order
  RawByteString ReadRawByteString(std::int64_t length);
  TBytes ReadRawBytes(std::int64_t length);

  void WriteByte(std::uint8_t value);
  void WriteLongBE(std::uint32_t value);
  void WriteInt32(std::int32_t value);
  void WriteInt64(std::int64_t value);
  void WriteGuid(const TGUID& guid);
  void WriteRawByteString(const RawByteString& bytes);
  void WriteRawBytes(TByteView bytes);

  TStream& Stream() const { return stream_; }

 private:
  TStream& stream_;
};
