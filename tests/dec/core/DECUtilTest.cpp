/*
 * Checks the helpers that overwrite streams and buffers, reorder bytes and bits, and compare byte
 * strings. The stream tests go through a memory stream that logs its writes and flushes, because
 * the final contents show only the last pass and not the patterns before it. The other tests
 * compare results with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "dec/core/DECUtil.h"
#include "platform/Stream.h"

namespace {

// Records every write, and how many writes came before each flush, so a wipe's passes
// can be checked one by one.
class RecordingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  // Position() must be read before the base class writes and moves it. Only the first byte of a
  // block is logged, so buffer has to hold at least one byte.
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    writes.emplace_back(Position(), count, *static_cast<const std::uint8_t*>(buffer));
    return TMemoryStream::Write(buffer, count);
  }
  void Flush() override { flushedAfter.push_back(writes.size()); }
  std::vector<std::tuple<std::int64_t, std::int64_t, std::uint8_t>> writes;
  std::vector<std::size_t> flushedAfter;
};

TEST(DECUtil, WipeStreamRegions) {
  struct Case {
    std::int64_t size, expectedStart, expectedLength;
  };
  // Starting from position 300 of 1000, size 0 means the whole stream from byte 0, size 100 covers
  // bytes 300 to 399, and size 5000 is cut to the 700 bytes that remain.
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
    // Four passes in pattern order, each one write here and flushed before the next.
    const std::uint8_t patterns[4] = {0x55, 0xAA, 0xFF, 0x00};
    ASSERT_EQ(stream.writes.size(), 4u);
    for (std::size_t pass = 0; pass < 4; ++pass)
      EXPECT_EQ(stream.writes[pass],
                std::make_tuple(c.expectedStart, c.expectedLength, patterns[pass]));
    EXPECT_EQ(stream.flushedAfter, (std::vector<std::size_t>{1, 2, 3, 4}));
  }
}

// A long stream is written in pieces of 1 MiB: few system calls, bounded memory.
TEST(DECUtil, WipeStreamWritesInPiecesOfOneMebibyte) {
  constexpr std::int64_t kMiB = 1 << 20;
  // Each pass needs three writes, 1 MiB, 1 MiB and 5 bytes, so four passes make twelve and every
  // third write is the short one.
  RecordingStream stream(TBytes(static_cast<std::size_t>(2 * kMiB + 5), 0x11));
  WipeStream(stream, 0);
  ASSERT_EQ(stream.writes.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_EQ(std::get<1>(stream.writes[i]), i % 3 == 2 ? 5 : kMiB) << i;
  // The flush comes once per pass, after its third piece, and not after each piece.
  EXPECT_EQ(stream.flushedAfter, (std::vector<std::size_t>{3, 6, 9, 12}));
  EXPECT_EQ(stream.Bytes(), TBytes(static_cast<std::size_t>(2 * kMiB + 5), 0));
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
  // The last byte 0x78 is 01111000; reversed it is 00011110, or 0x1E, and becomes the first byte.
  EXPECT_EQ(ReverseBits(0x12345678u), 0x1E6A2C48u);
  EXPECT_EQ(SwapUInt32(0x11223344u), 0x44332211u);
  EXPECT_EQ(SwapInt64(0x1122334455667788ull), 0x8877665544332211ull);
  TBytes odd{1, 2, 3, 4, 5};
  ReverseBytes(odd.data(), odd.size());
  EXPECT_EQ(odd, (TBytes{5, 4, 3, 2, 1}));
  TBytes words{1, 2, 3, 4, 5, 6, 7, 8}, swapped(8);
  // The count is in units and not bytes: 2 here means two 4-byte words, and 1 below means one
  // 8-byte word.
  SwapUInt32Buffer(words.data(), swapped.data(), 2);
  EXPECT_EQ(swapped, (TBytes{4, 3, 2, 1, 8, 7, 6, 5}));
  SwapInt64Buffer(words.data(), swapped.data(), 1);
  EXPECT_EQ(swapped, (TBytes{8, 7, 6, 5, 4, 3, 2, 1}));
  TBytes x{0xF0, 0x0F}, y{0xFF, 0xFF};
  // The destination may be the first source itself.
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
