/*
 * Encrypts and decrypts whole messages held in bytes, strings, streams or files, adding padding
 * and a text format around the block modes. Encoding pads, encrypts and then formats; decoding
 * undoes these steps in reverse. The string forms pass through EncodeText or DecodeText to
 * EncodeBytes or DecodeBytes, while files open two streams and share the piecewise loop of
 * ProcessStream. FPaddingClass and FMode steer every path, and nothing here calls Init, so the
 * caller must have prepared the cipher first.
 */
#include "dec/cipher/DECCipherFormats.h"

#include <algorithm>
#include <limits>

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECStreamChunk.h"
#include "dec/core/DECUtf16.h"
#include "dec/core/DECUtil.h"
#include "platform/Stream.h"

DEC_DEFINE_ABSTRACT_CIPHER_CLASS(TDECFormattedCipher, TDECCipherModes);

// The type is checked while cipher still owns the object, so a raising Assert frees it. Ownership
// moves only after that, by release and a new pointer.
std::unique_ptr<TDECFormattedCipher> CreateFormattedCipher(TDECCipherClass cls) {
  std::unique_ptr<TDECCipher> cipher = CreateCipher(cls);
  auto* formatted = dynamic_cast<TDECFormattedCipher*>(cipher.get());
  Assert(formatted != nullptr, "Cipher class is not a formatted cipher");
  cipher.release();
  return std::unique_ptr<TDECFormattedCipher>(formatted);
}

// Reached through SetPaddingMode, and so from each Init. The methods below read a null
// FPaddingClass as no padding.
void TDECFormattedCipher::SelectPadding(TPaddingMode mode) { FPaddingClass = PaddingClassOf(mode); }

// The result is as long as the padded input: under PKCS7 with 16-byte blocks, 5 bytes become 16
// and 16 become 32. An empty message with padding is therefore no longer empty when it reaches the
// test below.
TBytes TDECFormattedCipher::EncodeBytes(TByteView source) {
  TSecretBytes padded;
  if (FPaddingClass != nullptr)
    padded = FPaddingClass->PaddedSecret(source, InstanceContext().BlockSize);
  const TByteView input = FPaddingClass != nullptr ? TByteView(padded) : source;
  TBytes result(input.size());
  if (!input.empty())
    Encode(input.data(), result.data(), static_cast<std::int32_t>(input.size()));
  else if (FMode == cmGCM)
    EncodeGCM(nullptr, nullptr, 0);  // the tag of the authenticated data alone
  return result;
}

template <typename Bytes>
Bytes TDECFormattedCipher::Decoded(TByteView source) {
  Bytes result(source.size());
  if (!source.empty())
    Decode(source.data(), result.data(), static_cast<std::int32_t>(source.size()));
  else if (FMode == cmGCM)
    DecodeGCM(nullptr, nullptr, 0);
  return result;
}

TBytes TDECFormattedCipher::DecodeBytes(TByteView source) {
  // Without padding the plaintext is final at once. With it, the padded plaintext stays in
  // TSecretBytes until the padding is stripped.
  if (FPaddingClass == nullptr) return Decoded<TBytes>(source);
  return RevealedBytes(
      FPaddingClass->StrippedSecret(Decoded<TSecretBytes>(source), InstanceContext().BlockSize));
}

// Strings ----------------------------------------------------------------------------

namespace {

// Format text is ASCII: one character per byte.
std::u16string WidenText(TByteView text) { return std::u16string(text.begin(), text.end()); }
// A character above 0xFF becomes '?' instead of losing its high byte, which would turn 0x0141 into
// a valid-looking 'A' (0x41).
TBytes NarrowText(const std::u16string& text) {
  TBytes bytes;
  bytes.reserve(text.size());
  for (char16_t c : text) bytes.push_back(c <= 0xFF ? static_cast<std::uint8_t>(c) : '?');
  return bytes;
}

}  // namespace

TBytes TDECFormattedCipher::EncodeText(TByteView plain, TDECFormatClass format) {
  // With padding an empty text still encrypts to a padding block, so only the unpadded case
  // returns early.
  if (plain.empty() && FPaddingClass == nullptr) return {};
  return ValidFormat(format)->Encode(EncodeBytes(plain));
}

TBytes TDECFormattedCipher::DecodeText(const TBytes& text, TDECFormatClass format) {
  if (text.empty() && FPaddingClass == nullptr) return {};
  return DecodeBytes(ValidFormat(format)->Decode(text));
}

TBytes TDECFormattedCipher::EncodeStringToBytes(const RawByteString& source,
                                                TDECFormatClass format) {
  return EncodeText(AsView(source), format);
}

TBytes TDECFormattedCipher::EncodeStringToBytes(const std::u16string& source,
                                                TDECFormatClass format) {
  return EncodeText(Utf16LEBytesAs<TSecretBytes>(source), format);
}

RawByteString TDECFormattedCipher::EncodeStringToString(const RawByteString& source,
                                                        TDECFormatClass format) {
  return AsRaw(EncodeText(AsView(source), format));
}

std::u16string TDECFormattedCipher::EncodeStringToString(const std::u16string& source,
                                                         TDECFormatClass format) {
  // The plaintext is encrypted as UTF-16LE, two bytes per character, but the formatted result is
  // widened one byte per character; NarrowText reverses this when decoding.
  return WidenText(EncodeText(Utf16LEBytesAs<TSecretBytes>(source), format));
}

TBytes TDECFormattedCipher::DecodeStringToBytes(const RawByteString& source,
                                                TDECFormatClass format) {
  return DecodeText(AsBytes(source), format);
}

TBytes TDECFormattedCipher::DecodeStringToBytes(const std::u16string& source,
                                                TDECFormatClass format) {
  return DecodeText(NarrowText(source), format);
}

RawByteString TDECFormattedCipher::DecodeStringToString(const RawByteString& source,
                                                        TDECFormatClass format) {
  TBytes plain = DecodeText(AsBytes(source), format);
  RawByteString result = AsRaw(plain);
  // The result is built first, then the intermediate plaintext is wiped.
  WipeBytes(plain);
  return result;
}

std::u16string TDECFormattedCipher::DecodeStringToString(const std::u16string& source,
                                                         TDECFormatClass format) {
  TBytes plain = DecodeText(NarrowText(source), format);
  std::u16string result = Utf16FromLEBytes(plain);
  WipeBytes(plain);
  return result;
}

// Streams --------------------------------------------------------------------------------

void TDECFormattedCipher::ProcessStream(TStream& source, TStream& dest, std::int64_t dataSize,
                                        const TDECProgressEvent& onProgress, bool encoding) {
  const std::int64_t start = source.Position();
  // A negative size means the rest of the source: at position 100 of 1000 bytes, 900 are
  // processed. Zero stays zero.
  if (dataSize < 0) dataSize = source.Size() - start;
  const std::int64_t end = start + dataSize;
  std::int64_t pos = start;
  // Encrypting nothing with padding still has to write a padding block; decrypting nothing writes
  // nothing.
  const bool emptyPadded = dataSize == 0 && encoding && FPaddingMode != pmNone;
  if (dataSize <= 0 && !emptyPadded) {
    // An empty message still gets the tag of its authenticated data.
    if (FMode == cmGCM) {
      if (encoding)
        EncodeGCM(nullptr, nullptr, 0);
      else
        DecodeGCM(nullptr, nullptr, 0);
    }
    return;
  }

  ReportStreamProgress(onProgress, end, 0, TDECProgressState::Started);
  const std::int32_t blockSize = InstanceContext().BlockSize;
  const std::int64_t chunk = StreamChunkLength(blockSize);
  TSecretBytes in(static_cast<std::size_t>(std::min(chunk, dataSize)));
  // Encrypted in place; cmGCM and a padded last piece use a separate output buffer.
  TSecretBytes out;
  bool outIsIn = FMode != cmGCM;
  if (!outIsIn) out.assign(in.size(), 0);
  // Looks at outIsIn on each call, so it follows a replacement made within the same pass.
  auto output = [&]() -> TSecretBytes& { return outIsIn ? in : out; };
  auto replaceOutput = [&](std::size_t length) {
    out = TSecretBytes(length);
    outIsIn = false;
  };
  try {
    // Lets the loop run once although no source bytes remain.
    bool runEmpty = emptyPadded;
    while (dataSize > 0 || runEmpty) {
      runEmpty = false;
      std::int64_t n = chunk;
      bool pad = false;
      // The last piece, also when it fills the chunk exactly. With a chunk of 64, 150 bytes go as
      // 64, 64 and 22, and only the 22 are padded or stripped.
      if (n >= dataSize) {
        n = dataSize;
        pad = FPaddingClass != nullptr && FPaddingMode != pmNone;
        // Padding and stripping work on a whole buffer and take no length, so a short last piece
        // needs a buffer of exactly its size.
        if (pad && dataSize < chunk) {
          if (encoding) {
            in = TSecretBytes(static_cast<std::size_t>(n));
          } else {
            replaceOutput(static_cast<std::size_t>(n));
          }
        }
      }
      if (n > 0) source.ReadBuffer(in.data(), n);
      if (encoding && pad) {
        in = FPaddingClass->PaddedSecret(in, blockSize);
        // From here n counts padded bytes, for example 32 for a piece of 22 with 16-byte blocks
        // under PKCS7.
        n = static_cast<std::int64_t>(in.size());
        replaceOutput(in.size());
      }
      if (encoding)
        Encode(in.data(), output().data(), static_cast<std::int32_t>(n));
      else
        Decode(in.data(), output().data(), static_cast<std::int32_t>(n));
      if (!encoding && pad) {
        out = FPaddingClass->StrippedSecret(output(), blockSize);
        outIsIn = false;
        n = static_cast<std::int64_t>(out.size());
      }
      // A last piece that held only padding leaves nothing to write.
      if (n > 0) dest.WriteBuffer(output().data(), n);
      // After padding or stripping, n no longer counts source bytes. Subtracting it after 32 bytes
      // were stripped to 22 would leave 10, and the loop would read past the message.
      if (pad) {
        dataSize = 0;
        pos = end;
      } else {
        dataSize -= n;
        pos += n;
      }
      ReportStreamProgress(onProgress, end, pos - start, TDECProgressState::Processing);
    }
  } catch (...) {
    // Finished is reported on failure too, including when the progress event itself raises during
    // processing, and the exception then goes on to the caller. An event that raises at Started
    // leaves before this block, with nothing read or written.
    ReportStreamProgress(onProgress, end, end, TDECProgressState::Finished);
    throw;
  }
  ReportStreamProgress(onProgress, end, end, TDECProgressState::Finished);
}

void TDECFormattedCipher::EncodeStream(TStream& source, TStream& dest, std::int64_t dataSize,
                                       const TDECProgressEvent& onProgress) {
  ProcessStream(source, dest, dataSize, onProgress, true);
}

void TDECFormattedCipher::DecodeStream(TStream& source, TStream& dest, std::int64_t dataSize,
                                       const TDECProgressEvent& onProgress) {
  ProcessStream(source, dest, dataSize, onProgress, false);
}

// The source is opened first, so one that cannot be opened fails before the destination is
// created. If processing raises, the pieces already written stay in the destination, and removing
// them is left to the caller.
void TDECFormattedCipher::ProcessFile(const std::string& sourceFileName,
                                      const std::string& destFileName,
                                      const TDECProgressEvent& onProgress, bool encoding) {
  Assert(sourceFileName != destFileName, "Source and Dest file name may not be equal");
  TFileStream source(sourceFileName, TFileMode::fmOpenRead);
  TFileStream dest(destFileName, TFileMode::fmCreate);
  ProcessStream(source, dest, source.Size(), onProgress, encoding);
}

void TDECFormattedCipher::EncodeFile(const std::string& sourceFileName,
                                     const std::string& destFileName,
                                     const TDECProgressEvent& onProgress) {
  ProcessFile(sourceFileName, destFileName, onProgress, true);
}

void TDECFormattedCipher::DecodeFile(const std::string& sourceFileName,
                                     const std::string& destFileName,
                                     const TDECProgressEvent& onProgress) {
  ProcessFile(sourceFileName, destFileName, onProgress, false);
}
