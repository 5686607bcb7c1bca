#include "legacy/Morvex10Format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "dec/core/DECSecretBytes.h"
#include "legacy/MorvexLegacyOutput.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

namespace {

constexpr const char* SEmptyOutputName = "Output filename must not be empty";
constexpr const char* SOnlyAscii = "Only ASCII text files can be encrypted with Morvex 1.0";
constexpr const char* SNotMorvex10 = "This file was not encrypted with Morvex 1.0";
constexpr const char* STaskEncoding = "Morvex 1.0 encoding";
constexpr const char* STaskDecoding = "Morvex 1.0 decoding";

constexpr std::array<std::uint8_t, 5> kSignature = {'M', 'V', 'X', 0x01, 0x01};
constexpr std::array<std::uint8_t, 3> kTrailer = {0x01, 0x01, 0x01};
constexpr std::int64_t kFrameSize = kSignature.size() + kTrailer.size();
constexpr std::int64_t kGroupSize = 3;
constexpr std::uint8_t kGroupMark = 0x24;
constexpr std::uint8_t kLetterPayload = 0x10;
constexpr std::uint8_t kFirstCode = 0xC8;       // entry 1 of the code table
constexpr std::uint8_t kLastLetterCode = 0xE1;  // entry 26
constexpr std::uint8_t kLastCode = 0xE2;        // entry 27
constexpr int kLetters = 26;
constexpr std::int64_t kEncodeChunk = 4096;
constexpr std::int64_t kDecodeChunk = 4096 * kGroupSize;

// The code and letter tables only ever turn by one position per group, so each is its
// initial order seen from a moving offset: the number of groups so far, modulo 26.
class TTableTurn {
 public:
  int Offset() const { return offset_; }
  void Advance() { offset_ = offset_ == kLetters - 1 ? 0 : offset_ + 1; }

 private:
  int offset_ = 0;
};

bool IsCapital(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsSmall(std::uint8_t c) { return c >= 'a' && c <= 'z'; }

// Appends the group of C: a capital letter takes the code its index has at this turn of
// the table; anything else takes the code of the turned table's spare entry, which holds
// the new last letter code.
void EncodeByte(std::uint8_t c, bool convertToUpperCase, TTableTurn& turn, std::uint8_t* group) {
  if (c < 0x20 || c > 0x7E) throw Exception(SOnlyAscii);
  if (convertToUpperCase && IsSmall(c)) c = static_cast<std::uint8_t>(c - ('a' - 'A'));
  group[0] = kGroupMark;
  if (IsCapital(c)) {
    group[1] = static_cast<std::uint8_t>(kFirstCode + (c - 'A' + turn.Offset()) % kLetters);
    group[2] = kLetterPayload;
  } else {
    group[1] = static_cast<std::uint8_t>(kFirstCode + turn.Offset());
    group[2] = c;
  }
  turn.Advance();
}

// The letter table turns the other way: a letter code decodes to the letter that many
// places back. Returns whether the group yields a byte.
bool DecodeGroup(const std::uint8_t* group, TTableTurn& turn, std::uint8_t& out) {
  const std::uint8_t mark = group[0], code = group[1], payload = group[2];
  bool yields = false;
  if (mark == kGroupMark && payload == kLetterPayload && code >= kFirstCode &&
      code <= kLastLetterCode) {
    out =
        static_cast<std::uint8_t>('A' + (code - kFirstCode + kLetters - turn.Offset()) % kLetters);
    yields = true;
  } else if (mark == kGroupMark && code >= kFirstCode && code <= kLastCode) {
    out = payload;
    yields = true;
  }
  turn.Advance();
  return yields;
}

void Report(const TMvProgressEvent& onProgress, std::int64_t size, std::int64_t pos,
            const char* task, TMvProgressState state) {
  if (onProgress) onProgress(size, pos, task, state);
}

// The chunk buffers hold plaintext.
struct TChunkBuffers {
  TSecretBytes In, Out;
};

bool HasFrame(TStream& input, std::int64_t size) {
  if (size < kFrameSize || (size - kFrameSize) % kGroupSize != 0) return false;
  std::array<std::uint8_t, kSignature.size()> head{};
  std::array<std::uint8_t, kTrailer.size()> tail{};
  input.ReadBuffer(head.data(), head.size());
  input.SetPosition(size - static_cast<std::int64_t>(tail.size()));
  input.ReadBuffer(tail.data(), tail.size());
  return head == kSignature && tail == kTrailer;
}

}  // namespace

void Morvex10_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         bool convertToUpperCase, const TMvProgressEvent& onProgress) {
  if (outFileName.empty()) throw Exception(SEmptyOutputName);
  TFileStream input(inFileName, TFileMode::fmOpenRead);
  const std::int64_t size = input.Size();
  Report(onProgress, size, 0, STaskEncoding, TMvProgressState::Started);
  TLegacyOutputFile output(outFileName, TNewOutputAccess::Umask);
  output.Stream().WriteBuffer(kSignature.data(), kSignature.size());

  TChunkBuffers buffers;
  TTableTurn turn;
  for (std::int64_t pos = input.Position(); pos < size; pos = input.Position()) {
    Report(onProgress, size, pos, STaskEncoding, TMvProgressState::Processing);
    const std::int64_t n = std::min(size - pos, kEncodeChunk);
    buffers.In.resize(static_cast<std::size_t>(n));
    buffers.Out.resize(static_cast<std::size_t>(n * kGroupSize));
    input.ReadBuffer(buffers.In.data(), n);
    for (std::size_t i = 0; i < buffers.In.size(); ++i)
      EncodeByte(buffers.In[i], convertToUpperCase, turn, &buffers.Out[i * kGroupSize]);
    output.Stream().WriteBuffer(buffers.Out.data(), n * kGroupSize);
  }
  output.Stream().WriteBuffer(kTrailer.data(), kTrailer.size());
  output.Commit();
  Report(onProgress, size, size, STaskEncoding, TMvProgressState::Finished);
}

void Morvex10_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         const TMvProgressEvent& onProgress) {
  if (outFileName.empty()) throw Exception(SEmptyOutputName);
  TFileStream input(inFileName, TFileMode::fmOpenRead);
  const std::int64_t size = input.Size();
  if (!HasFrame(input, size)) throw Exception(SNotMorvex10);
  input.SetPosition(kSignature.size());
  TLegacyOutputFile output(outFileName, TNewOutputAccess::OwnerOnly);
  Report(onProgress, size, 0, STaskDecoding, TMvProgressState::Started);

  TChunkBuffers buffers;
  TTableTurn turn;
  const std::int64_t bodyEnd = size - static_cast<std::int64_t>(kTrailer.size());
  for (std::int64_t pos = input.Position(); pos < bodyEnd; pos = input.Position()) {
    Report(onProgress, size, pos, STaskDecoding, TMvProgressState::Processing);
    // A whole number of groups: the body and the trailer are, and so is the chunk.
    const std::int64_t n = std::min(size - pos, kDecodeChunk);
    buffers.In.resize(static_cast<std::size_t>(n));
    buffers.Out.resize(static_cast<std::size_t>(n / kGroupSize));
    input.ReadBuffer(buffers.In.data(), n);
    std::size_t produced = 0;
    for (std::size_t i = 0; i < buffers.In.size(); i += kGroupSize)
      if (DecodeGroup(&buffers.In[i], turn, buffers.Out[produced])) ++produced;
    output.Stream().WriteBuffer(buffers.Out.data(), static_cast<std::int64_t>(produced));
  }
  output.Commit();
  Report(onProgress, size, size, STaskDecoding, TMvProgressState::Finished);
}
