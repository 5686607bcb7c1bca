#pragma once
// Padding schemes. Paddings have no state: a padding class is a reference to one constant
// object of its class, and its virtual member functions play the part of class functions.
// The secret forms carry the logic: their results wipe themselves, so ciphers pad and strip
// plaintext through them. The other forms pad the bytes, the UTF-16LE bytes of a string
// and the bytes of a raw byte string through them.

#include <cstdint>
#include <string>

#include "dec/cipher/DECCipherBase.h"
#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECTypes.h"

class TPaddingBase {
 public:
  virtual const char* ClassName() const = 0;

  // EDECCipherException "Unsupported block size of %1:d for %0:s padding".
  virtual TSecretBytes PaddedSecret(TByteView data, std::int32_t blockSize) const = 0;
  TBytes AddPadding(const TBytes& data, std::int32_t blockSize) const;
  std::u16string AddPadding(const std::u16string& data, std::int32_t blockSize) const;
  RawByteString AddPadding(const RawByteString& data, std::int32_t blockSize) const;
  // Never raises: false for every malformed input.
  virtual bool HasValidPadding(TByteView data, std::int32_t blockSize) const = 0;
  // EDECCipherException "Invalid %0:s padding".
  virtual TSecretBytes StrippedSecret(TByteView data, std::int32_t blockSize) const = 0;
  TBytes RemovePadding(const TBytes& data, std::int32_t blockSize) const;
  RawByteString RemovePadding(const RawByteString& data, std::int32_t blockSize) const;
  std::u16string RemovePadding(const std::u16string& data, std::int32_t blockSize) const;

 protected:
  ~TPaddingBase() = default;
};
using TDECPaddingClass = const TPaddingBase*;

// Paddings whose bytes depend only on the padding length (and position): the last byte
// tells how many bytes were added.
class TFixedBytePadding : public TPaddingBase {
 public:
  TSecretBytes PaddedSecret(TByteView data, std::int32_t blockSize) const override;
  bool HasValidPadding(TByteView data, std::int32_t blockSize) const override;
  TSecretBytes StrippedSecret(TByteView data, std::int32_t blockSize) const override;

 protected:
  ~TFixedBytePadding() = default;
  virtual bool IsBlockSizeValid(std::int32_t blockSize) const = 0;
  // 1 ... BlockSize: a whole block when DataSize is already a multiple.
  virtual std::int32_t GetPaddingLength(std::int32_t dataSize, std::int32_t blockSize) const;
  virtual std::uint8_t GetPaddingByte(std::int32_t paddingLength, bool isLastByte) const = 0;
  // Unsupported block size error of AddPadding.
  void CheckBlockSize(std::int32_t blockSize) const;
  // Length, block-size and last-byte range checks shared by the HasValidPadding forms.
  bool HasValidFrame(TByteView data, std::int32_t blockSize) const;
};

// Every padding byte holds the padding length; blocks of 1 to 255 bytes.
class TPKCS7Padding : public TFixedBytePadding {
 public:
  // A base of PKCS #5 as well as a padding of its own.
  virtual ~TPKCS7Padding() = default;
  const char* ClassName() const override { return "TPKCS7Padding"; }

 protected:
  bool IsBlockSizeValid(std::int32_t blockSize) const override;
  std::uint8_t GetPaddingByte(std::int32_t paddingLength, bool isLastByte) const override;
};

// PKCS #7 restricted to 8-byte blocks.
class TPKCS5Padding final : public TPKCS7Padding {
 public:
  const char* ClassName() const override { return "TPKCS5Padding"; }

 protected:
  bool IsBlockSizeValid(std::int32_t blockSize) const override;
};

// Zeros, then the padding length; blocks of 1 to 255 bytes. Only the last byte is checked
// when removing.
class TANSI_X9_23_Padding : public TFixedBytePadding {
 public:
  // A base of ISO 10126 as well as a padding of its own.
  virtual ~TANSI_X9_23_Padding() = default;
  const char* ClassName() const override { return "TANSI_X9_23_Padding"; }
  bool HasValidPadding(TByteView data, std::int32_t blockSize) const override;

 protected:
  bool IsBlockSizeValid(std::int32_t blockSize) const override;
  std::uint8_t GetPaddingByte(std::int32_t paddingLength, bool isLastByte) const override;
};

// Random bytes, then the padding length; checked like ANSI X9.23.
class TISO10126Padding final : public TANSI_X9_23_Padding {
 public:
  const char* ClassName() const override { return "TISO10126Padding"; }

 protected:
  std::uint8_t GetPaddingByte(std::int32_t paddingLength, bool isLastByte) const override;
};

// 0x80, then zeros; the zeros are not limited to one block when removing.
class TISO7816Padding final : public TFixedBytePadding {
 public:
  const char* ClassName() const override { return "TISO7816Padding"; }
  TSecretBytes PaddedSecret(TByteView data, std::int32_t blockSize) const override;
  bool HasValidPadding(TByteView data, std::int32_t blockSize) const override;
  TSecretBytes StrippedSecret(TByteView data, std::int32_t blockSize) const override;

 protected:
  bool IsBlockSizeValid(std::int32_t blockSize) const override;
  std::uint8_t GetPaddingByte(std::int32_t paddingLength, bool isLastByte) const override;
};

extern const TPKCS7Padding PKCS7Padding;
extern const TPKCS5Padding PKCS5Padding;
extern const TANSI_X9_23_Padding ANSI_X9_23_Padding;
extern const TISO10126Padding ISO10126Padding;
extern const TISO7816Padding ISO7816Padding;

// The padding class of a padding mode; none for pmNone. EDECCipherException "Padding mode
// %0:s not implemented" for a value outside the enumeration.
TDECPaddingClass PaddingClassOf(TPaddingMode mode);
