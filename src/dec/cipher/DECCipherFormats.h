#pragma once
// TDECFormattedCipher: the layer callers use. It applies the padding of the current
// PaddingMode to the last piece of a message and offers byte-array and stream operations
// on top of the block modes. Every algorithm class derives from it.

#include <cstdint>
#include <memory>
#include <string>

#include "dec/cipher/DECCipherModes.h"
#include "dec/cipher/DECCipherPaddings.h"

class TStream;

class TDECFormattedCipher : public TDECCipherModes {
  DEC_CLASS_BODY(TDECFormattedCipher, TDECCipherModes, TDECCipherClassDesc)

 public:
  // Pads (when a padding is selected) and encodes in the current mode.
  TBytes EncodeBytes(TByteView source);
  // Decodes and removes the padding; an empty input with a padding selected is an
  // invalid padding.
  TBytes DecodeBytes(TByteView source);

  // DataSize bytes from Source's position to Dest's position, in chunks of
  // StreamChunkSize rounded up to whole blocks; a negative DataSize means up to the end
  // of Source. The padding goes onto the end of this call's data. Reports Started, one
  // Processing per chunk and Finished (also on failure; the end value is absolute, the
  // current one relative to the start).
  void EncodeStream(TStream& source, TStream& dest, std::int64_t dataSize,
                    const TDECProgressEvent& onProgress = {});
  void DecodeStream(TStream& source, TStream& dest, std::int64_t dataSize,
                    const TDECProgressEvent& onProgress = {});
  // The whole source file into a created (or truncated) destination file.
  void EncodeFile(const std::string& sourceFileName, const std::string& destFileName,
                  const TDECProgressEvent& onProgress = {});
  void DecodeFile(const std::string& sourceFileName, const std::string& destFileName,
                  const TDECProgressEvent& onProgress = {});

  // Strings: a raw byte string byte for byte, a UTF-16 string (the library's string and
  // wide string alike) as its UTF-16LE bytes. Encoding pads the bytes, encodes them in the
  // current mode and passes them through Format's encoding (no format: bytes unchanged);
  // the ToString forms return that text as a string of the same kind. Decoding reverses
  // the order. An empty input gives an empty result without touching the cipher when no
  // padding is selected.
  TBytes EncodeStringToBytes(const RawByteString& source, TDECFormatClass format = nullptr);
  TBytes EncodeStringToBytes(const std::u16string& source, TDECFormatClass format = nullptr);
  RawByteString EncodeStringToString(const RawByteString& source, TDECFormatClass format = nullptr);
  std::u16string EncodeStringToString(const std::u16string& source,
                                      TDECFormatClass format = nullptr);
  TBytes DecodeStringToBytes(const RawByteString& source, TDECFormatClass format = nullptr);
  TBytes DecodeStringToBytes(const std::u16string& source, TDECFormatClass format = nullptr);
  RawByteString DecodeStringToString(const RawByteString& source, TDECFormatClass format = nullptr);
  std::u16string DecodeStringToString(const std::u16string& source,
                                      TDECFormatClass format = nullptr);

  TDECPaddingClass PaddingClass() const { return FPaddingClass; }

 protected:
  void SelectPadding(TPaddingMode mode) override;

  TDECPaddingClass FPaddingClass = nullptr;

 private:
  void ProcessStream(TStream& source, TStream& dest, std::int64_t dataSize,
                     const TDECProgressEvent& onProgress, bool encoding);
  // Decode over the whole source, into a plain or a secret array.
  template <typename Bytes>
  Bytes Decoded(TByteView source);
  TBytes EncodeText(TByteView plain, TDECFormatClass format);
  TBytes DecodeText(const TBytes& text, TDECFormatClass format);
  void ProcessFile(const std::string& sourceFileName, const std::string& destFileName,
                   const TDECProgressEvent& onProgress, bool encoding);
};

// Instantiates a cipher class as the formatted cipher every algorithm class is
// (EDECAbstractError for abstract classes).
std::unique_ptr<TDECFormattedCipher> CreateFormattedCipher(TDECCipherClass cls);
