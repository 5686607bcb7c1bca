/*
 * Pads data up to a whole number of blocks and takes the padding off again. Each public byte or
 * string form turns its input into bytes, calls the virtual PaddedSecret or StrippedSecret and
 * converts the result back. The shared base checks the block size, then fills or compares byte by
 * byte through GetPaddingByte, so a scheme mostly supplies its size limit and byte pattern. ISO
 * 7816 replaces that path, because its padding carries a marker instead of a length. Stripping
 * validates first and throws on a mismatch before anything is cut off.
 */
#include "dec/cipher/DECCipherPaddings.h"

#include "dec/core/DECRandom.h"
#include "dec/core/DECUtf16.h"
#include "dec/core/DECUtil.h"

const TPKCS7Padding PKCS7Padding;
const TPKCS5Padding PKCS5Padding;
const TANSI_X9_23_Padding ANSI_X9_23_Padding;
const TISO10126Padding ISO10126Padding;
const TISO7816Padding ISO7816Padding;

namespace {

// ClassName is virtual, so the shared StrippedSecret reports the concrete scheme: a PKCS #5 object
// appears as TPKCS5Padding, not under the name of its base.
[[noreturn]] void RaiseInvalidPadding(const TPaddingBase& padding) {
  throw EDECCipherException::CreateFmt("Invalid %0:s padding", padding.ClassName());
}

}  // namespace

// TPaddingBase -------------------------------------------------------------------------

TBytes TPaddingBase::AddPadding(const TBytes& data, std::int32_t blockSize) const {
  return RevealedBytes(PaddedSecret(data, blockSize));
}

// The block size counts bytes, not characters. With PKCS #7 and 8-byte blocks, "abc" is 6 bytes,
// gets 02 02 and comes back as four characters, the last being U+0202.
std::u16string TPaddingBase::AddPadding(const std::u16string& data, std::int32_t blockSize) const {
  return Utf16FromLEBytes(PaddedSecret(Utf16LEBytesAs<TSecretBytes>(data), blockSize));
}

RawByteString TPaddingBase::AddPadding(const RawByteString& data, std::int32_t blockSize) const {
  return AsRaw(PaddedSecret(AsView(data), blockSize));
}

TBytes TPaddingBase::RemovePadding(const TBytes& data, std::int32_t blockSize) const {
  return RevealedBytes(StrippedSecret(data, blockSize));
}

RawByteString TPaddingBase::RemovePadding(const RawByteString& data, std::int32_t blockSize) const {
  return AsRaw(StrippedSecret(AsView(data), blockSize));
}

std::u16string TPaddingBase::RemovePadding(const std::u16string& data,
                                           std::int32_t blockSize) const {
  return Utf16FromLEBytes(StrippedSecret(Utf16LEBytesAs<TSecretBytes>(data), blockSize));
}

// TFixedBytePadding ------------------------------------------------------------------

void TFixedBytePadding::CheckBlockSize(std::int32_t blockSize) const {
  if (!IsBlockSizeValid(blockSize))
    // The message names its arguments out of order; FormatText fills them as they appear.
    throw EDECCipherException::CreateFmt("Unsupported block size of %1:d for %0:s padding",
                                         blockSize, ClassName());
}

std::int32_t TFixedBytePadding::GetPaddingLength(std::int32_t dataSize,
                                                 std::int32_t blockSize) const {
  // With 8-byte blocks, 13 bytes give 8 - 5 = 3 and 16 bytes give 8 - 0 = 8. The result is never
  // 0, so there is always a last byte to carry the length.
  return blockSize - dataSize % blockSize;
}

TSecretBytes TFixedBytePadding::PaddedSecret(TByteView data, std::int32_t blockSize) const {
  // Has to precede the length calculation, where a block size of 0 would divide by zero.
  CheckBlockSize(blockSize);
  const std::int32_t n = GetPaddingLength(static_cast<std::int32_t>(data.size()), blockSize);
  TSecretBytes result(data.size() + static_cast<std::size_t>(n));
  std::copy(data.begin(), data.end(), result.begin());
  // For n = 3, PKCS #7 appends 03 03 03 and ANSI X9.23 appends 00 00 03.
  for (std::size_t i = data.size(); i < result.size(); ++i)
    result[i] = GetPaddingByte(n, i + 1 == result.size());
  return result;
}

bool TFixedBytePadding::HasValidFrame(TByteView data, std::int32_t blockSize) const {
  if (data.empty() || !IsBlockSizeValid(blockSize)) return false;
  if (data.size() % static_cast<std::size_t>(blockSize) != 0) return false;
  // The data is a non-empty multiple of blockSize here, so p <= blockSize also means p <=
  // data.size(). HasValidPadding and StrippedSecret rely on this when they count p bytes back from
  // the end.
  const std::uint8_t p = data.back();
  return p != 0 && p <= blockSize;
}

bool TFixedBytePadding::HasValidPadding(TByteView data, std::int32_t blockSize) const {
  if (!HasValidFrame(data, blockSize)) return false;
  const std::uint8_t p = data.back();
  for (std::size_t i = data.size() - p; i < data.size(); ++i)
    if (data[i] != GetPaddingByte(p, i + 1 == data.size())) return false;
  return true;
}

TSecretBytes TFixedBytePadding::StrippedSecret(TByteView data, std::int32_t blockSize) const {
  if (!HasValidPadding(data, blockSize)) RaiseInvalidPadding(*this);
  return TSecretBytes(data.begin(), data.end() - data.back());
}

// PKCS #7 and #5 ---------------------------------------------------------------------

bool TPKCS7Padding::IsBlockSizeValid(std::int32_t blockSize) const {
  return blockSize >= 1 && blockSize <= 255;
}

std::uint8_t TPKCS7Padding::GetPaddingByte(std::int32_t paddingLength, bool) const {
  return static_cast<std::uint8_t>(paddingLength);
}

bool TPKCS5Padding::IsBlockSizeValid(std::int32_t blockSize) const { return blockSize == 8; }

// ANSI X9.23 -------------------------------------------------------------------------

// The last byte records the padding length, so a block cannot exceed 255 bytes.
bool TANSI_X9_23_Padding::IsBlockSizeValid(std::int32_t blockSize) const {
  return blockSize >= 1 && blockSize <= 255;
}

std::uint8_t TANSI_X9_23_Padding::GetPaddingByte(std::int32_t paddingLength,
                                                 bool isLastByte) const {
  return isLastByte ? static_cast<std::uint8_t>(paddingLength) : 0;
}

// ISO 10126 inherits this check and depends on it: its GetPaddingByte draws fresh random bytes, so
// the byte comparison in TFixedBytePadding would reject nearly all correctly padded data.
bool TANSI_X9_23_Padding::HasValidPadding(TByteView data, std::int32_t blockSize) const {
  return HasValidFrame(data, blockSize);
}

// ISO 10126 --------------------------------------------------------------------------

std::uint8_t TISO10126Padding::GetPaddingByte(std::int32_t paddingLength, bool isLastByte) const {
  if (isLastByte) return static_cast<std::uint8_t>(paddingLength);
  std::uint8_t b = 0;
  RandomBuffer(&b, 1);
  return b;
}

// ISO 7816-4 -------------------------------------------------------------------------

bool TISO7816Padding::IsBlockSizeValid(std::int32_t blockSize) const { return blockSize >= 1; }

std::uint8_t TISO7816Padding::GetPaddingByte(std::int32_t, bool) const { return 0; }

TSecretBytes TISO7816Padding::PaddedSecret(TByteView data, std::int32_t blockSize) const {
  CheckBlockSize(blockSize);
  const std::int32_t n = GetPaddingLength(static_cast<std::int32_t>(data.size()), blockSize);
  TSecretBytes result(data.size() + static_cast<std::size_t>(n), 0x00);
  std::copy(data.begin(), data.end(), result.begin());
  // The padding length is at least 1, so this index exists even for empty data. Five bytes in an
  // 8-byte block gain 80 00 00.
  result[data.size()] = 0x80;
  return result;
}

namespace {

// Position of the 0x80 marker before the trailing zeros, or npos.
std::size_t Iso7816Marker(TByteView data) {
  // Needs non-empty data, or the index would wrap. The scan stops at index 0, so all-zero data
  // ends on 0x00 and yields npos. For 41 80 00 80 00 it returns 3: only the last marker counts,
  // and an 0x80 inside the plaintext survives.
  std::size_t i = data.size() - 1;
  while (i > 0 && data[i] == 0x00) --i;
  return data[i] == 0x80 ? i : TBytes::size_type(-1);
}

}  // namespace

bool TISO7816Padding::HasValidPadding(TByteView data, std::int32_t blockSize) const {
  if (data.empty() || !IsBlockSizeValid(blockSize)) return false;
  if (data.size() % static_cast<std::size_t>(blockSize) != 0) return false;
  return Iso7816Marker(data) != TBytes::size_type(-1);
}

TSecretBytes TISO7816Padding::StrippedSecret(TByteView data, std::int32_t blockSize) const {
  if (!HasValidPadding(data, blockSize)) RaiseInvalidPadding(*this);
  return TSecretBytes(data.begin(),
                      data.begin() + static_cast<std::ptrdiff_t>(Iso7816Marker(data)));
}

// Selection ----------------------------------------------------------------------------

TDECPaddingClass PaddingClassOf(TPaddingMode mode) {
  switch (mode) {
    case pmNone:
      // A caller has to test for null before calling through the result.
      return nullptr;
    case pmPKCS5:
      return &PKCS5Padding;
    case pmPKCS7:
      return &PKCS7Padding;
    case pmANSI_X9_23:
      return &ANSI_X9_23_Padding;
    case pmISO10126:
      return &ISO10126Padding;
    case pmISO7816:
      return &ISO7816Padding;
    default:
      break;
  }
  throw EDECCipherException::CreateFmt("Padding mode %0:s not implemented",
                                       PaddingModeName(mode).c_str());
}
