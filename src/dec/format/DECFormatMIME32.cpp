// The library's own 32-symbol encoding: the bytes as one little-endian bit string, five
// bits per symbol, least significant bit first, without padding.
#include "dec/format/DECFormat.h"
#include "dec/format/DECFormatCodec.h"

namespace {

constexpr std::string_view MIME32Table{
    "abcdefghijklnpqrstuwxyz123456789 =$()[]{},;:-_\\*\"'\t\n\r"};

TBytes MIME32Encode(const TDECFormatClassDesc& cls, TByteView source) {
  const std::size_t bits = source.size() * 8;
  TBytes result((bits + 4) / 5);
  for (std::size_t i = 0, bit = 0; i < result.size(); ++i, bit += 5) {
    const std::size_t at = bit / 8;
    unsigned window = source[at];
    if (at + 1 < source.size()) window |= static_cast<unsigned>(source[at + 1]) << 8;
    result[i] = static_cast<std::uint8_t>(cls.CharTable[(window >> (bit % 8)) & 31]);
  }
  return result;
}

// Characters outside the 32 symbols are skipped. That includes the space, which the table
// lists at position 32 but which stands for no 5-bit value.
TBytes MIME32Decode(const TDECFormatClassDesc& cls, TByteView source) {
  const dec_format::TCharPositions positions = dec_format::CharPositions(cls.CharTable, 32);
  TBytes result(source.size() * 5 / 8 + 1);
  std::size_t bit = 0;
  for (std::uint8_t c : source) {
    int value = positions[c];
    if (value < 0) value = positions[TDECFormat::UpCaseBinary(c)];
    if (value < 0 || value > 31) continue;
    const std::size_t at = bit / 8;
    const unsigned shifted = static_cast<unsigned>(value) << (bit % 8);
    result[at] = static_cast<std::uint8_t>(result[at] | shifted);
    if (shifted > 0xFF) result[at + 1] = static_cast<std::uint8_t>(result[at + 1] | shifted >> 8);
    bit += 5;
  }
  result.resize(bit / 8);
  return result;
}

bool MIME32IsValid(const TDECFormatClassDesc& cls, TByteView source) {
  return dec_format::AllCharsIn(source, cls.CharTable);
}

constexpr TDECFormatFunctions MIME32Functions{&MIME32Encode, &MIME32Decode, &MIME32IsValid};

}  // namespace

DEC_DEFINE_FORMAT_CLASS(TFormat_DECMIME32, TFormat_HEX, MIME32Functions, "0123456789ABCDEF",
                        MIME32Table);
DEC_DEFINE_FORMAT_CLASS(TFormat_MIME32, TFormat_DECMIME32, MIME32Functions, "0123456789ABCDEF",
                        MIME32Table);
