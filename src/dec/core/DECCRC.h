#pragma once
// Table-driven CRC engine with the library's fourteen parameter sets, and the standard
// CRC-32 continuation function behind class identities.

#include <cstddef>
#include <cstdint>

struct TCRCDef {
  std::uint32_t Table[256];
  std::uint32_t CRC;
  std::uint32_t Inverse;  // reflected algorithm (least significant bit first)
  std::uint32_t Shift;
  std::uint32_t InitVector;
  std::uint32_t FinalVector;
  std::uint32_t Mask;
  std::uint32_t Bits;
  std::uint32_t Polynomial;
};

enum class TCRCType : std::uint8_t {
  CRC_8,
  CRC_10,
  CRC_12,
  CRC_16,
  CRC_16CCITT,
  CRC_16XModem,
  CRC_24,
  CRC_32,
  CRC_32CCITT,
  CRC_32ZModem,
  CRC_8ATMHEC,
  CRC_8SMBus,
  CRC_15CAN,
  CRC_16ZMODEM
};
inline constexpr int CRCTypeCount = 14;
// The enumeration names, in order ("CRC_8" ... "CRC_16ZMODEM").
const char* CRCTypeName(TCRCType type);

bool CRCSetup(TCRCDef& def, std::uint32_t polynomial, std::uint32_t bits, std::uint32_t initVector,
              std::uint32_t finalVector, bool inverse);
bool CRCInit(TCRCDef& def, TCRCType type);
std::uint32_t CRCCode(TCRCDef& def, const void* data, std::size_t dataSize);
std::uint32_t CRCCalc(TCRCType type, const void* data, std::size_t dataSize);
std::uint32_t CRC32(std::uint32_t crc, const void* data, std::uint32_t dataSize);
