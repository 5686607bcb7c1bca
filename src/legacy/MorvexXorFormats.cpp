/*
 * Encrypts and decrypts whole files in the 2.0 to 3.2 formats. Each public function picks a cipher
 * class, key material and direction and leaves the rest to TransformFile, which runs the input
 * through the cipher into a temporary output and commits it last. An exception on the way skips
 * the commit, so the target keeps its old content. Progress reports pass through ProgressAdapter,
 * which adds the task name.
 */
#include "legacy/MorvexXorFormats.h"

#include <memory>

#include "dec/cipher/DECCipherFormats.h"
#include "legacy/MorvexLegacyOutput.h"
#include "legacy/MorvexOldCiphers.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

namespace {

constexpr const char* SEmptyOutputName = "Output filename must not be empty";
constexpr const char* STaskEncode = "Encode stream";
constexpr const char* STaskDecode = "Decode stream";
constexpr std::uint8_t kFiller = 0xFF;

enum class TDirection { Encode, Decode };

// Finished leaves the switch and shares the final return, so a value outside the enumeration also
// reads as finished.
TMvProgressState ToolState(TDECProgressState state) {
  switch (state) {
    case TDECProgressState::Started:
      return TMvProgressState::Started;
    case TDECProgressState::Processing:
      return TMvProgressState::Processing;
    case TDECProgressState::Finished:
      break;
  }
  return TMvProgressState::Finished;
}

// The stream processing's reports, with the task of the direction.
TDECProgressEvent ProgressAdapter(const TMvProgressEvent& onProgress, const char* task) {
  if (!onProgress) return {};
  // Holds onProgress by reference, so it may be used only while the caller's callback lives;
  // TransformFile passes it straight to the stream call.
  return [&onProgress, task](std::int64_t size, std::int64_t pos, TDECProgressState state) {
    onProgress(size, pos, task, ToolState(state));
  };
}

void TransformFile(TDECCipherClass cipherClass, const RawByteString& keyMaterial,
                   const std::string& inFileName, const std::string& outFileName,
                   TDirection direction, const TMvProgressEvent& onProgress) {
  if (outFileName.empty()) throw Exception(SEmptyOutputName);
  // Opened before the output, so a missing input fails before a temporary file is made.
  TFileStream input(inFileName, TFileMode::fmOpenRead);
  // Both directions are one XOR, but only a decryption's output is plaintext.
  TLegacyOutputFile output(outFileName, direction == TDirection::Decode
                                            ? TNewOutputAccess::OwnerOnly
                                            : TNewOutputAccess::Umask);
  std::unique_ptr<TDECFormattedCipher> cipher = CreateFormattedCipher(cipherClass);
  cipher->SetMode(cmECBx);
  // The key material goes in unhashed. A key number out of range is refused here, when the
  // temporary file already exists but nothing has been committed.
  cipher->Init(keyMaterial, RawByteString(), kFiller, pmNone);
  if (direction == TDirection::Encode)
    cipher->EncodeStream(input, output.Stream(), input.Size(),
                         ProgressAdapter(onProgress, STaskEncode));
  else
    cipher->DecodeStream(input, output.Stream(), input.Size(),
                         ProgressAdapter(onProgress, STaskDecode));
  cipher->Done();
  output.Commit();
}

// The key number travels to the cipher as its decimal text.
RawByteString KeyText(std::int32_t key) { return std::to_string(key); }

}  // namespace

void Morvex20_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex20::ClassDesc, {}, inFileName, outFileName, TDirection::Encode,
                onProgress);
}

// The same sequence undoes the encoding: at sequence byte 2, 0x41 becomes 0x43 and 0x43 becomes
// 0x41 again.
void Morvex20_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex20::ClassDesc, {}, inFileName, outFileName, TDirection::Decode,
                onProgress);
}

// Key 7 travels as "7" and gives 7, 8, ..., 255, 0, ..., 6; 0, 256 and negative keys are refused.
void Morvex21_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         std::int32_t key, const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex21::ClassDesc, KeyText(key), inFileName, outFileName,
                TDirection::Encode, onProgress);
}

// Needs the key used for encoding; another key in range gives other bytes, not an error.
void Morvex21_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         std::int32_t key, const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex21::ClassDesc, KeyText(key), inFileName, outFileName,
                TDirection::Decode, onProgress);
}

// For keys 1 to 255 the sequence is that of 2.1, so such files can be read by either version's
// decoder.
void Morvex22_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         std::int32_t key, const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex22::ClassDesc, KeyText(key), inFileName, outFileName,
                TDirection::Encode, onProgress);
}

// A file made with key 256 also decodes with Morvex20_DecodeFile, but Morvex21_DecodeFile refuses
// that key.
void Morvex22_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         std::int32_t key, const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex22::ClassDesc, KeyText(key), inFileName, outFileName,
                TDirection::Decode, onProgress);
}

// The password's bytes are the key material, with no conversion, so case and encoding count.
void Morvex30_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         const std::string& password, const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex30::ClassDesc, password, inFileName, outFileName,
                TDirection::Encode, onProgress);
}

void Morvex30_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         const std::string& password, const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex30::ClassDesc, password, inFileName, outFileName,
                TDirection::Decode, onProgress);
}

// Takes the same password as 3.0 but uses a shifted sequence, so the two formats generally cannot
// read each other.
void Morvex32_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         const std::string& password, const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex32::ClassDesc, password, inFileName, outFileName,
                TDirection::Encode, onProgress);
}

// Has to name the encoder's class: XOR undoes itself only with an identical sequence.
void Morvex32_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         const std::string& password, const TMvProgressEvent& onProgress) {
  TransformFile(&TCipher_HlxMorvex32::ClassDesc, password, inFileName, outFileName,
                TDirection::Decode, onProgress);
}
