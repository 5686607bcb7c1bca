#include <gtest/gtest.h>

#include "dec/core/DECUtil.h"
#include "platform/Stream.h"

namespace {

// Records every write so a wipe's passes can be checked one by one.
class RecordingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    writes.emplace_back(Position(), count, *static_cast<const std::uint8_t*>(buffer));
    return TMemoryStream::Write(buffer, count);
  }
  std::vector<std::tuple<std::int64_t, std::int64_t, std::uint8_t>> writes;
};

TEST(DECUtil, WipeStreamRegions) {
  struct Case {
    std::int64_t size, expectedStart, expectedLength;
  };
  for (const Case c : {Case{0, 0, 1000}, Case{100, 300, 100}, Case{5000, 300, 700}}) {
    RecordingStream stream(TBytes(1000, 0x11));
    stream.SetPosition(300);
    WipeStream(stream, c.size);
    const auto& bytes = stream.Bytes();
    for (std::int64_t i = 0; i < 1000; ++i) {
      const bool wiped = i >= c.expectedStart && i < c.expectedStart + c.expectedLength;
      ASSERT_EQ(bytes[i], wiped ? 0x00 : 0x11) << "size " << c.size << " byte " << i;
    }
    EXPECT_EQ(stream.Position(), c.expectedStart + c.expectedLength);
    // Four passes, in pattern order, each in pieces of at most 512 bytes.
    std::int64_t written = 0;
    std::uint8_t lastPattern = 0x55;
    for (const auto& [at, count, pattern] : stream.writes) {
      EXPECT_LE(count, 512);
      if (pattern != lastPattern) {
        EXPECT_EQ(written % c.expectedLength, 0);
        lastPattern = pattern;
      }
      written += count;
    }
    EXPECT_EQ(written, 4 * c.expectedLength);
    if (c.size == 0) {
      ASSERT_EQ(stream.writes.size(), 8u);
      EXPECT_EQ(std::get<1>(stream.writes[0]), 512);
      EXPECT_EQ(std::get<1>(stream.writes[1]), 488);
    }
  }
}

TEST(DECUtil, WipeBufferAndBytes) {
  TBytes data(37, 0x42);
  WipeBuffer(data.data(), 0);
  EXPECT_EQ(data[0], 0x42);
  WipeBuffer(data.data(), data.size());
  EXPECT_EQ(data, TBytes(37, 0));
  WipeBytes(data);
  EXPECT_TRUE(data.empty());
}

TEST(DECUtil, ByteAndBitOrder) {
  EXPECT_EQ(ReverseBits(1), 0x80000000u);
  EXPECT_EQ(ReverseBits(0x12345678u), 0x1E6A2C48u);
  EXPECT_EQ(SwapUInt32(0x11223344u), 0x44332211u);
  EXPECT_EQ(SwapInt64(0x1122334455667788ull), 0x8877665544332211ull);
  TBytes odd{1, 2, 3, 4, 5};
  ReverseBytes(odd.data(), odd.size());
  EXPECT_EQ(odd, (TBytes{5, 4, 3, 2, 1}));
  TBytes words{1, 2, 3, 4, 5, 6, 7, 8}, swapped(8);
  SwapUInt32Buffer(words.data(), swapped.data(), 2);
  EXPECT_EQ(swapped, (TBytes{4, 3, 2, 1, 8, 7, 6, 5}));
  SwapInt64Buffer(words.data(), swapped.data(), 1);
  EXPECT_EQ(swapped, (TBytes{8, 7, 6, 5, 4, 3, 2, 1}));
  TBytes x{0xF0, 0x0F}, y{0xFF, 0xFF};
  XorBuffers(x.data(), y.data(), 2, x.data());
  EXPECT_EQ(x, (TBytes{0x0F, 0xF0}));
}

TEST(DECUtil, Comparisons) {
  EXPECT_TRUE(BytesEqual({}, {}));
  const TBytes a{1, 2, 3}, b{1, 2, 4}, shorter{1, 2};
  EXPECT_FALSE(BytesEqual({}, a));
  EXPECT_TRUE(BytesEqual(a, a));
  EXPECT_FALSE(ConstantTimeEqual(a, b));
  EXPECT_FALSE(ConstantTimeEqual(a, shorter));
}

}  // namespace
