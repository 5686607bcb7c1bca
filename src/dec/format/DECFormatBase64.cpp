// Base64 of RFC 4648, the OpenPGP Radix-64 armour body (RFC 4880) and the bcrypt variant.
#include <string>

#include "dec/core/DECCRC.h"
#include "dec/format/DECFormat.h"
#include "dec/format/DECFormatCodec.h"

namespace {

using dec_format::TCharPositions;

// Order carries meaning: a character's position from 0 to 63 is its six-bit value, = sits at 64
// and the space at 65. Encoding indexes only the first 64 entries.
constexpr std::string_view Base64Table{
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= "
    "$()[]{},;:-_\\*\"'\t\n\r"};
// The same 64 symbols in another order, so . is 0, / is 1 and A is 2. No entry follows them, as
// this variant has neither padding nor separators.
constexpr std::string_view BCryptTable{
    "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"};
constexpr std::string_view Base64Filter{
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="};

// One value for the whole process: a change affects all later Radix-64 and PGP encoding, while
// decoding never reads it.
constinit std::uint32_t RadixCharsPerLine = 76;

// Three bytes to four symbols of the alphabet, most significant bits first; a final one
// or two bytes give two or three symbols, completed with = when padding is wanted.
TBytes EncodeSextets(std::string_view alphabet, TByteView source, bool pad) {
  // Sized for a fully padded result, so 4 source bytes reserve 8 symbols; the final resize trims
  // what an unpadded encoding leaves unused.
  TBytes result((source.size() + 2) / 3 * 4);
  std::uint8_t* out = result.data();
  // The mask drops the higher bits, so callers can pass the shifted group without isolating the
  // six bits themselves.
  const auto symbol = [alphabet](std::uint32_t v) {
    return static_cast<std::uint8_t>(alphabet[v & 63]);
  };
  std::size_t i = 0;
  for (; i + 3 <= source.size(); i += 3) {
    // The bytes 4D 61 6E form 0x4D616E, which splits into 19, 22, 5 and 46: TWFu in the Base64
    // alphabet.
    const std::uint32_t v = source[i] << 16 | source[i + 1] << 8 | source[i + 2];
    *out++ = symbol(v >> 18);
    *out++ = symbol(v >> 12);
    *out++ = symbol(v >> 6);
    *out++ = symbol(v);
  }
  const std::size_t rest = source.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero. A single 4D becomes 0x4D0000, giving the values 19 and 16,
    // hence TQ and, with padding, TQ==.
    const std::uint32_t v = source[i] << 16 | (rest > 1 ? source[i + 1] << 8 : 0);
    *out++ = symbol(v >> 18);
    *out++ = symbol(v >> 12);
    if (rest > 1) *out++ = symbol(v >> 6);
    if (pad)
      while (out != result.data() + result.size()) *out++ = '=';
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

// Runs the incremental decoder over the whole input, so that both ways of decoding share one set
// of rules. Finish must follow Feed, or the bytes of a short last group would be lost.
TBytes DecodeSextets(const TCharPositions& values, TByteView source, bool stopAtUnknown) {
  TBytes result;
  dec_format::TSextetDecoder decoder(values, stopAtUnknown);
  decoder.Feed(source, result);
  decoder.Finish(result);
  return result;
}

TBytes Base64Encode(const TDECFormatClassDesc& cls, TByteView source) {
  return EncodeSextets(cls.CharTable, source, true);
}

// Passing false makes line breaks and other unlisted characters be skipped; = or a space still
// ends the input.
TBytes Base64Decode(const TDECFormatClassDesc& cls, TByteView source) {
  return DecodeSextets(dec_format::Base64Values(cls.CharTable), source, false);
}

// Tests only which characters occur, not the length or where = stands. Line breaks pass because
// decoding skips them, but the space does not.
bool Base64IsValid(const TDECFormatClassDesc&, TByteView source) {
  return dec_format::AllCharsIn(source,
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                "0123456789+/=\r\n");
}

std::uint32_t CRC24(TByteView data) { return CRCCalc(TCRCType::CRC_24, data.data(), data.size()); }

// Builds the Base64 text, cuts it into lines and appends = with the four symbols of the checksum.
TBytes RadixEncode(const TDECFormatClassDesc& cls, TByteView source) {
  const TBytes text = EncodeSextets(cls.CharTable, source, true);
  const std::size_t perLine = RadixCharsPerLine;
  // Text that just fits one line is not split: 76 symbols at 76 per line take the unbroken path.
  const bool breakLines = perLine != 0 && perLine < text.size();
  TBytes result;
  // The fixed extras are two characters for the closing line break and five for = plus the
  // checksum.
  result.reserve(text.size() + (breakLines ? text.size() / perLine * 2 : 0) + 2 + 5);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t line = breakLines ? std::min(perLine, text.size() - at) : text.size();
    result.insert(result.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                  text.begin() + static_cast<std::ptrdiff_t>(at + line));
    at += line;
    // A full line gets its break here, even when it is the last; a shorter last line gets it after
    // the loop.
    if (breakLines && line == perLine) result.insert(result.end(), {'\r', '\n'});
  }
  if (result.back() != '\n') result.insert(result.end(), {'\r', '\n'});
  // Taken over the source bytes, not the text, because SplitArmour compares it with the CRC of the
  // decoded data.
  const std::uint32_t crc = CRC24(source);
  // Most significant byte first, the order in which SplitArmour reassembles it. Three bytes make
  // exactly four symbols, so no padding arises.
  const std::uint8_t crcBytes[3] = {static_cast<std::uint8_t>(crc >> 16),
                                    static_cast<std::uint8_t>(crc >> 8),
                                    static_cast<std::uint8_t>(crc)};
  const TBytes checksum = EncodeSextets(cls.CharTable, crcBytes, true);
  result.push_back('=');
  result.insert(result.end(), checksum.begin(), checksum.end());
  return result;
}

// ChecksumMatches is also false when there is no checksum, so HasChecksum is needed to tell a
// missing one from a wrong one.
struct TArmour {
  TBytes Data;
  bool HasChecksum = false;
  bool ChecksumMatches = false;
};

// The checksum is the = among the last five characters followed by three bytes' worth
// of symbols; without it the whole text is data.
TArmour SplitArmour(const TDECFormatClassDesc& cls, TByteView source) {
  const TCharPositions values = dec_format::Base64Values(cls.CharTable);
  TArmour armour;
  TByteView body = source;
  std::uint32_t expected = 0;
  // Searches backwards and stops at the last = within reach. In TQ== nothing follows that =, so it
  // counts as padding and the whole text stays data.
  for (std::size_t i = source.size(); i-- > 0 && source.size() - i <= 5;) {
    if (source[i] != '=') continue;
    const TBytes checksum = DecodeSextets(values, source.subspan(i + 1), false);
    if (checksum.size() >= 3) {
      armour.HasChecksum = true;
      expected = static_cast<std::uint32_t>(checksum[0] << 16 | checksum[1] << 8 | checksum[2]);
      // Cuts before the checksum's own =; padding of the data itself remains in the body and ends
      // its decoding.
      body = source.first(i);
    }
    break;
  }
  armour.Data = DecodeSextets(values, body, false);
  armour.ChecksumMatches = armour.HasChecksum && CRC24(armour.Data) == expected;
  return armour;
}

TBytes RadixDecode(const TDECFormatClassDesc& cls, TByteView source) {
  TArmour armour = SplitArmour(cls, source);
  // A missing checksum is tolerated here; only one that is present and differs raises.
  if (armour.HasChecksum && !armour.ChecksumMatches) dec_format::RaiseInvalidFormat(cls);
  // A member of a local object is not moved implicitly on return, so without std::move the data
  // would be copied.
  return std::move(armour.Data);
}

// Stricter than RadixDecode: text without a checksum decodes but is not valid.
bool RadixIsValid(const TDECFormatClassDesc& cls, TByteView source) {
  return Base64IsValid(cls, source) && SplitArmour(cls, source).ChecksumMatches;
}

// Without padding the length depends on the remainder: 16 bytes give 22 symbols, 20 for five whole
// groups and 2 for the last byte.
TBytes BCryptEncode(const TDECFormatClassDesc& cls, TByteView source) {
  return EncodeSextets(cls.CharTable, source, false);
}

TBytes BCryptDecode(const TDECFormatClassDesc& cls, TByteView source) {
  return DecodeSextets(dec_format::BCryptValues(cls.CharTable), source, true);
}

bool BCryptIsValid(const TDECFormatClassDesc& cls, TByteView source) {
  return dec_format::AllCharsIn(source, cls.CharTable);
}

constexpr TDECFormatFunctions Base64Functions{&Base64Encode, &Base64Decode, &Base64IsValid};
constexpr TDECFormatFunctions RadixFunctions{&RadixEncode, &RadixDecode, &RadixIsValid};
constexpr TDECFormatFunctions BCryptFunctions{&BCryptEncode, &BCryptDecode, &BCryptIsValid};

}  // namespace

// Group, symbol count and end flag survive between calls, so a group may be split across pieces.
// Once an end character was met, all later input is ignored.
void dec_format::TSextetDecoder::Feed(TByteView source, std::vector<std::uint8_t>& out) {
  // Up to three symbols may be waiting from earlier, so one extra group of three bytes is allowed
  // for.
  out.reserve(out.size() + source.size() / 4 * 3 + 3);
  for (std::uint8_t c : source) {
    if (ended_) return;
    const int value = values_[c];
    if (value == SextetEnd || (value < 0 && stopAtUnknown_)) {
      ended_ = true;
      return;
    }
    if (value < 0) continue;
    group_ = group_ << 6 | static_cast<std::uint32_t>(value);
    if (++symbols_ == 4) {
      out.insert(out.end(),
                 {static_cast<std::uint8_t>(group_ >> 16), static_cast<std::uint8_t>(group_ >> 8),
                  static_cast<std::uint8_t>(group_)});
      group_ = 0;
      symbols_ = 0;
    }
  }
}

// Call once, after the last Feed: the state is not cleared, so a second call would append the same
// bytes again. A lone symbol holds only six bits, too few for a byte, and is dropped.
void dec_format::TSextetDecoder::Finish(std::vector<std::uint8_t>& out) {
  if (symbols_ < 2) return;
  // Moves the symbols to where they would stand in a full group: TQ gives 0x4D0, shifted by 12 to
  // 0x4D0000, whose top byte is 4D.
  const std::uint32_t group = group_ << 6 * (4 - symbols_);
  out.push_back(static_cast<std::uint8_t>(group >> 16));
  if (symbols_ == 3) out.push_back(static_cast<std::uint8_t>(group >> 8));
}

dec_format::TCharPositions dec_format::Base64Values(std::string_view table) {
  // The limit 65 takes in = and the space. The loop then lowers the space's 65 to SextetEnd, as
  // Feed would otherwise treat it as a symbol value.
  TCharPositions values = CharPositions(table, 65);
  for (auto& v : values)
    if (v > SextetEnd) v = SextetEnd;
  return values;
}

// The limit 63 leaves no end value, so the end has to come from stopAtUnknown.
dec_format::TCharPositions dec_format::BCryptValues(std::string_view table) {
  return CharPositions(table, 63);
}

DEC_DEFINE_FORMAT_CLASS(TFormat_Base64, TFormat_HEX, Base64Functions, Base64Filter, Base64Table);
DEC_DEFINE_FORMAT_CLASS(TFormat_MIME64, TFormat_Base64, Base64Functions, Base64Filter, Base64Table);
DEC_DEFINE_FORMAT_CLASS(TFormat_Radix64, TFormat_Base64, RadixFunctions, Base64Filter, Base64Table);
DEC_DEFINE_FORMAT_CLASS(TFormat_PGP, TFormat_Radix64, RadixFunctions, Base64Filter, Base64Table);
DEC_DEFINE_FORMAT_CLASS(TFormat_BCryptBSD, TFormat_Base64, BCryptFunctions, Base64Filter,
                        BCryptTable);

std::uint32_t TFormat_Radix64::GetCharsPerLine() { return RadixCharsPerLine; }

// Zero is refused before the shared value is touched, so a failed call leaves the old line length
// in force.
void TFormat_Radix64::SetCharsPerLine(std::uint32_t value) {
  if (value == 0)
    throw EArgumentOutOfRangeException("Invalid number of chars per line: " +
                                       std::to_string(value));
  RadixCharsPerLine = value;
}
