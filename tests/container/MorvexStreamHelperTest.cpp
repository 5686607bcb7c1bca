/*
 * Pins the byte layout that TStreamHelper writes and checks that its readers undo it. The helper
 * works directly on the position of the stream it is given, so a test can write through it, rewind
 * the stream and read through the same helper. Nothing in the data marks a field's type or length,
 * so reads must follow the order of the writes.
 */
#include <gtest/gtest.h>

#include "container/MorvexStreamHelper.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

namespace {

std::string Written(const std::function<void(TStreamHelper&)>& write) {
  TMemoryStream stream;
  TStreamHelper helper(stream);
  write(helper);
  return ToHex(stream.Bytes());
}

TEST(StreamHelper, FieldsInTheirByteOrders) {
  EXPECT_EQ(Written([](auto& s) { s.WriteByte(0xA5); }), "a5");
  EXPECT_EQ(Written([](auto& s) { s.WriteLongBE(0x1259D82A); }), "1259d82a");
  // Plain integers are little-endian: 10000 is 0x2710, stored as 10 27 00 00. Only the BE form
  // puts the high byte first.
  EXPECT_EQ(Written([](auto& s) { s.WriteInt32(10000); }), "10270000");
  EXPECT_EQ(Written([](auto& s) { s.WriteInt32(-2); }), "feffffff");
  EXPECT_EQ(Written([](auto& s) { s.WriteInt64(-1); }), "ffffffffffffffff");
  EXPECT_EQ(Written([](auto& s) { s.WriteInt64(0x0102030405060708); }), "0807060504030201");
  // The first three GUID fields are stored little-endian (23170F69 becomes 69 0f 17 23), while the
  // last eight bytes keep their printed order.
  EXPECT_EQ(
      Written([](auto& s) { s.WriteGuid(StringToGUID("{23170F69-40C1-278A-1000-000110070000}")); }),
      "690f1723c1408a271000000110070000");
  EXPECT_EQ(Written([](auto& s) {
              s.WriteRawByteString("ab");
              s.WriteRawBytes(TBytes{});
              s.WriteRawBytes(TBytes{0, 1});
            }),
            "61620001");
}

TEST(StreamHelper, ReadersReturnWhatTheWritersWrote) {
  TMemoryStream stream;
  TStreamHelper s(stream);
  const TGUID guid = StringToGUID("{23170F69-40C1-278A-1000-000110070000}");
  s.WriteByte(200);
  s.WriteLongBE(0xFFFFFFFF);
  // The smallest 32-bit value is written as a difference because 2147483648 alone does not fit an
  // int.
  s.WriteInt32(-2147483647 - 1);
  s.WriteInt64(-5);
  s.WriteGuid(guid);
  s.WriteRawByteString("xyz");
  s.WriteRawBytes(TBytes{9, 8});
  stream.SetPosition(0);
  EXPECT_EQ(s.ReadByte(), 200);
  EXPECT_EQ(s.ReadLongBE(), 0xFFFFFFFFu);
  EXPECT_EQ(s.ReadInt32(), -2147483647 - 1);
  EXPECT_EQ(s.ReadInt64(), -5);
  EXPECT_EQ(s.ReadGuid(), guid);
  // A zero-length read returns an empty string and leaves the position alone, or the next read
  // would miss "xyz".
  EXPECT_EQ(s.ReadRawByteString(0), "");
  EXPECT_EQ(s.ReadRawByteString(3), "xyz");
  EXPECT_EQ(s.ReadRawBytes(2), (TBytes{9, 8}));
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(StreamHelper, ReadingPastTheEndRaisesTheReadErrorAndReturnsNothingShort) {
  TMemoryStream stream(TBytes{1, 2, 3});
  TStreamHelper s(stream);
  // Each read wants more than the 3 bytes present, or has an impossible length. The huge length
  // must end in EReadError too, not in an allocation failure.
  const std::function<void()> reads[] = {
      [&] { s.ReadLongBE(); },     [&] { s.ReadInt32(); },
      [&] { s.ReadInt64(); },      [&] { s.ReadGuid(); },
      [&] { s.ReadRawBytes(4); },  [&] { s.ReadRawByteString(4); },
      [&] { s.ReadRawBytes(-1); }, [&] { s.ReadRawBytes(0x7FFFFFFFFFFF); },
  };
  for (const auto& read : reads) {
    // Rewinding gives each read the same 3 bytes, wherever the previous failure left the position.
    stream.SetPosition(0);
    EXPECT_THROW(read(), EReadError);
  }
  stream.SetPosition(3);
  EXPECT_THROW(s.ReadByte(), EReadError);
}

}  // namespace
