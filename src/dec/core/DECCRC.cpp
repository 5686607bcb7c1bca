/*
 * Computes CRCs of 8 to 32 bits with lookup tables, one byte at a time. CRCSetup or CRCInit fills
 * a TCRCDef with table, parameters and start value, and CRCCode then carries the running value in
 * it from call to call. CRCCalc does both for a single buffer. CRC32 stands apart, with its own
 * fixed table and the state held by the caller.
 */
#include "dec/core/DECCRC.h"

#include <array>
#include <bit>

namespace {

struct CRCParameters {
  const char* Name;
  std::uint32_t Polynomial, Bits, InitVector, FinalVector;
  bool Inverse;
};

// Indexed by the value of TCRCType, so the rows must stay in the order of that enum.
constexpr std::array<CRCParameters, CRCTypeCount> kCRCTypes{{
    {"CRC_8", 0xD1, 8, 0, 0, true},
    {"CRC_10", 0x233, 10, 0, 0, true},
    {"CRC_12", 0x80F, 12, 0, 0, true},
    {"CRC_16", 0x8005, 16, 0, 0, true},
    {"CRC_16CCITT", 0x1021, 16, 0x1D0F, 0, false},
    {"CRC_16XModem", 0x8408, 16, 0, 0, true},
    {"CRC_24", 0x864CFB, 24, 0xB704CE, 0, false},
    {"CRC_32", 0x9DB11213, 32, 0xFFFFFFFF, 0xFFFFFFFF, true},
    {"CRC_32CCITT", 0x04C11DB7, 32, 0xFFFFFFFF, 0xFFFFFFFF, true},
    {"CRC_32ZModem", 0x04C11DB7, 32, 0xFFFFFFFF, 0, true},
    {"CRC_8ATMHEC", 0x07, 8, 0, 0, true},
    {"CRC_8SMBus", 0x07, 8, 0, 0, false},
    {"CRC_15CAN", 0x4599, 15, 0, 0, true},
    {"CRC_16ZMODEM", 0x1021, 16, 0, 0, false},
}};

// Reverses the lowest bits and drops those above: 0x07 with 8 bits becomes 0xE0.
std::uint32_t ReverseLowBits(std::uint32_t value, std::uint32_t bits) {
  std::uint32_t out = 0;
  for (std::uint32_t i = 0; i < bits; ++i) out |= ((value >> i) & 1u) << (bits - 1 - i);
  return out;
}

// The reflected CRC-32 table of 0x04C11DB7, built once.
const std::array<std::uint32_t, 256>& Crc32Table() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

const char* CRCTypeName(TCRCType type) { return kCRCTypes[static_cast<std::size_t>(type)].Name; }

bool CRCSetup(TCRCDef& def, std::uint32_t polynomial, std::uint32_t bits, std::uint32_t initVector,
              std::uint32_t finalVector, bool inverse) {
  // A refused width leaves def untouched. Below 8, the Shift computed further down would wrap
  // around.
  if (bits < 8 || bits > 32) return false;
  // 12 bits give 0xFFF.
  def.Mask = 0xFFFFFFFFu >> (32 - bits);
  def.Bits = bits;
  def.Polynomial = polynomial;
  def.Shift = bits - 8;
  def.CRC = initVector;
  def.InitVector = initVector;
  def.FinalVector = finalVector;
  def.Inverse = inverse ? 1 : 0;
  // The inverse form takes the lowest bit first, so the polynomial is reversed to match and the
  // table is built with right shifts.
  if (inverse) {
    const std::uint32_t p = ReverseLowBits(polynomial, bits);
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ p : c >> 1;
      def.Table[i] = c;
    }
  } else {
    // Moves the polynomial to the top of the word, so one loop that tests bit 31 serves each
    // width: 0x1021 with 16 bits becomes 0x10210000.
    const std::uint32_t d = std::rotr(polynomial & def.Mask, static_cast<int>(bits));
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i << 24;
      for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ d : c << 1;
      // Brings the remainder back down to the low bits. In the same example, entry 1 ends as
      // 0x1021.
      def.Table[i] = std::rotl(c, static_cast<int>(bits));
    }
  }
  return true;
}

bool CRCInit(TCRCDef& def, TCRCType type) {
  const CRCParameters& p = kCRCTypes[static_cast<std::size_t>(type)];
  return CRCSetup(def, p.Polynomial, p.Bits, p.InitVector, p.FinalVector, p.Inverse);
}

// The value kept in def has no final XOR, so data can be passed in several pieces and each result
// covers everything so far. Null or empty data returns the kept value as it stands, without final
// XOR or mask.
std::uint32_t CRCCode(TCRCDef& def, const void* data, std::size_t dataSize) {
  if (data == nullptr || dataSize == 0) return def.CRC;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t r = def.CRC;
  if (def.Inverse != 0) {
    for (std::size_t i = 0; i < dataSize; ++i) r = (r >> 8) ^ def.Table[(r ^ bytes[i]) & 0xFFu];
  } else {
    // Bits pushed above the CRC's width stay in r. They do no harm, because the index takes only
    // eight bits and the mask removes the rest at the end.
    for (std::size_t i = 0; i < dataSize; ++i)
      r = (r << 8) ^ def.Table[((r >> def.Shift) & 0xFFu) ^ bytes[i]];
  }
  def.CRC = r;
  return (r ^ def.FinalVector) & def.Mask;
}

std::uint32_t CRCCalc(TCRCType type, const void* data, std::size_t dataSize) {
  TCRCDef def{};
  CRCInit(def, type);
  return CRCCode(def, data, dataSize);
}

std::uint32_t CRC32(std::uint32_t crc, const void* data, std::uint32_t dataSize) {
  if (dataSize == 0) return crc;
  const auto& table = Crc32Table();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Undoes the inversion of the previous result, so passing that result back in continues the same
  // CRC. Starting from 0 gives the same value as CRC_32CCITT for data that is not empty.
  std::uint32_t r = ~crc;
  for (std::uint32_t i = 0; i < dataSize; ++i) r = (r >> 8) ^ table[(r ^ bytes[i]) & 0xFFu];
  return ~r;
}
