// The large pieces beneath the small chunks: what is read and written is exactly what the
// stream beneath holds, however the reads and seeks fall on the pieces.

#include <gtest/gtest.h>

#include "ContainerTestUtil.h"
#include "container/MorvexBufferedStreams.h"
#include "platform/Exceptions.h"

namespace {

TEST(BufferedStreams, ReadAheadGivesTheStreamBeneath) {
  const TBytes data = PlainBytes(3 * 1048576 + 123);
  TMemoryStream inner(data);
  TReadAheadStream ahead(inner);
  TBytes got;
  const std::size_t pieces[] = {1, 8192, 1048575, 3, 70000};
  for (std::size_t i = 0; got.size() < data.size(); ++i) {
    TBytes piece(pieces[i % std::size(pieces)]);
    piece.resize(static_cast<std::size_t>(
        ahead.Read(piece.data(), static_cast<std::int64_t>(piece.size()))));
    ASSERT_FALSE(piece.empty());
    got.insert(got.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(got, data);
  EXPECT_EQ(ahead.Read(got.data(), 1), 0);
  // Seeks back inside the piece read ahead, and far outside it.
  for (const std::int64_t at :
       {std::int64_t{3 * 1048576}, std::int64_t{5}, std::int64_t{2097151}}) {
    ahead.SetPosition(at);
    std::uint8_t two[2];
    ahead.ReadBuffer(two, 2);
    EXPECT_EQ(two[0], data[static_cast<std::size_t>(at)]) << at;
    EXPECT_EQ(two[1], data[static_cast<std::size_t>(at) + 1]) << at;
    EXPECT_EQ(ahead.Position(), at + 2);
  }
  // A stream that ends early (a file cut while it is read) is a read error, not a wrong byte.
  TMemoryStream shrinking(data);
  TReadAheadStream reader(shrinking);
  TBytes chunk(8192);
  reader.ReadBuffer(chunk.data(), 8192);
  shrinking.SetSize(100);
  TBytes rest(data.size());
  EXPECT_THROW(reader.ReadBuffer(rest.data(), static_cast<std::int64_t>(rest.size())), EReadError);
}

TEST(BufferedStreams, WriteBehindWritesOnlyWhatWasFlushed) {
  const TBytes data = PlainBytes(2 * 1048576 + 77);
  TMemoryStream inner;
  inner.WriteBuffer("head", 4);
  {
    TWriteBehindStream behind(inner);
    for (std::size_t at = 0; at < data.size(); at += 8192) {
      const std::size_t n = std::min<std::size_t>(8192, data.size() - at);
      behind.WriteBuffer(data.data() + at, static_cast<std::int64_t>(n));
    }
    EXPECT_EQ(behind.Position(), 4 + static_cast<std::int64_t>(data.size()));
    EXPECT_LT(inner.Size(), behind.Position());
    behind.WritePending();
    behind.WriteBuffer("lost", 4);  // dropped: never flushed
  }
  TBytes expected = {'h', 'e', 'a', 'd'};
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(inner.Bytes(), expected);
}

}  // namespace
