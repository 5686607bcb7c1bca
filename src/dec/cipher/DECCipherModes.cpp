/*
 * Encode and Decode check FState, then run the routine that a table gives for the current mode.
 * ECBx hands whole buffers to the cipher, while the feedback modes XOR a key block onto the data
 * and so call only DoEncode, in both directions. They carry on between calls from shared state:
 * FFeedback is the register, FBuffer holds its encryption (OFBx encrypts FFeedback in place
 * instead), and FBufferIndex is where a full-block mode resumes inside its key block.
 */
#include "dec/cipher/DECCipherModes.h"

#include <algorithm>
#include <cstring>

#include "dec/cipher/DECCipherModesGCM.h"
#include "dec/core/DECUtil.h"
#include "dec/core/DECXor.h"

DEC_DEFINE_ABSTRACT_CIPHER_CLASS(TDECCipherModes, TDECCipher);

namespace {

// The common walk of the full-block feedback modes: finish the key block left over from
// the previous call, then whole blocks, then a tail whose unused key bytes stay for the
// next call. NewKeyBlock() prepares a key block; Process(src, dst, pos, n) handles n bytes
// against key block positions pos ... pos + n - 1.
template <typename NewKeyBlock, typename Process>
void RunFeedbackMode(std::int32_t& index, std::int32_t bs, const std::uint8_t* source,
                     std::uint8_t* dest, std::int32_t size, NewKeyBlock newKeyBlock,
                     Process process) {
  // index counts the used bytes of the current key block. A value equal to bs means a fully used
  // block: n is then 0 and the code goes on to a new one. With bs 16 and index 10, a 4-byte call
  // ends here at 14, while a 20-byte call takes 6 bytes and leaves 14 for the code below.
  if (index > 0) {
    const std::int32_t n = std::min(bs - index, size);
    process(source, dest, index, n);
    index += n;
    if (index < bs) return;
    index = 0;
    source += n;
    dest += n;
    size -= n;
  }
  std::int32_t i = 0;
  // The strict comparison leaves the last block, even a full one, to the tail: with bs 16, 40
  // bytes run two blocks here and end with index 8, 32 bytes run one and end with index 16.
  for (; i < size - bs; i += bs) {
    newKeyBlock();
    process(source + i, dest + i, 0, bs);
  }
  const std::int32_t rest = size - i;
  if (rest > 0) {
    newKeyBlock();
    process(source + i, dest + i, 0, rest);
    index = rest;
  }
}

}  // namespace

TDECCipherModes::~TDECCipherModes() = default;

void TDECCipherModes::Encode(const void* source, void* dest, std::int32_t dataSize) {
  // csPadded is not accepted, because a partial final block in CBCx or CTSx has ended the message.
  CheckState(StateBit(csInitialized) | StateBit(csEncode) | StateBit(csDone));
  Dispatch(source, dest, dataSize, true);
}

void TDECCipherModes::Decode(const void* source, void* dest, std::int32_t dataSize) {
  CheckState(StateBit(csInitialized) | StateBit(csDecode) | StateBit(csDone));
  Dispatch(source, dest, dataSize, false);
}

// Both tables must change together with the order of TCipherMode. A negative size becomes 0 and
// the routine still runs; in cmGCM that calculates a tag over the additional data alone.
void TDECCipherModes::Dispatch(const void* source, void* dest, std::int32_t dataSize,
                               bool encoding) {
  using Operation = void (TDECCipherModes::*)(const std::uint8_t*, std::uint8_t*, std::int32_t);
  // Indexed by TCipherMode.
  static constexpr Operation kEncode[] = {
      &TDECCipherModes::EncodeCTSx, &TDECCipherModes::EncodeCBCx, &TDECCipherModes::EncodeCFB8,
      &TDECCipherModes::EncodeCFBx, &TDECCipherModes::EncodeOFB8, &TDECCipherModes::EncodeOFBx,
      &TDECCipherModes::EncodeCFS8, &TDECCipherModes::EncodeCFSx, &TDECCipherModes::EncodeECBx,
      &TDECCipherModes::EncodeGCM};
  static constexpr Operation kDecode[] = {
      &TDECCipherModes::DecodeCTSx, &TDECCipherModes::DecodeCBCx, &TDECCipherModes::DecodeCFB8,
      &TDECCipherModes::DecodeCFBx, &TDECCipherModes::DecodeOFB8, &TDECCipherModes::DecodeOFBx,
      &TDECCipherModes::DecodeCFS8, &TDECCipherModes::DecodeCFSx, &TDECCipherModes::DecodeECBx,
      &TDECCipherModes::DecodeGCM};
  Assert(FMode <= cmGCM, "Unknown cipher mode");
  const Operation operation = (encoding ? kEncode : kDecode)[FMode];
  (this->*operation)(static_cast<const std::uint8_t*>(source), static_cast<std::uint8_t*>(dest),
                     std::max(dataSize, 0));
}

// ECBx ----------------------------------------------------------------------------------

void TDECCipherModes::ECBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size,
                           bool encoding) {
  const std::int32_t blockSize = InstanceContext().BlockSize;
  const TCipherState running = encoding ? csEncode : csDecode;
  // With a block size of 1 any length is valid, so the data goes through in one call without a
  // length check.
  if (blockSize == 1) {
    if (encoding)
      DoEncode(source, dest, size);
    else
      DoDecode(source, dest, size);
    FState = running;
    return;
  }
  const std::int32_t bs = FBufferSize;
  const std::int32_t blocks = size / bs;
  if (blocks > 0) {
    if (encoding)
      DoEncodeBlocks(source, dest, static_cast<std::size_t>(blocks));
    else
      DoDecodeBlocks(source, dest, static_cast<std::size_t>(blocks));
  }
  const std::int32_t i = blocks * bs;
  const std::int32_t rest = size - i;
  if (rest > 0) {
    // The rest may still be whole cipher blocks. With a buffer of 16 and a block size of 8, 40
    // bytes leave 8, which pass, while 44 leave 12 and are refused. The first 32 bytes are already
    // in Dest by then, and csPadded blocks further Encode and Decode calls.
    if (rest % blockSize != 0) {
      FState = csPadded;
      throw EDECCipherException::CreateFmt(
          "Message length for mode %0:s must be a multiple of %1:d bytes",
          CipherModeName(FMode).c_str(), blockSize);
    }
    if (encoding)
      DoEncode(source + i, dest + i, rest);
    else
      DoDecode(source + i, dest + i, rest);
  }
  FState = running;
}

void TDECCipherModes::EncodeECBx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  ECBx(s, d, n, true);
}

void TDECCipherModes::DecodeECBx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  ECBx(s, d, n, false);
}

// 8-bit feedback modes: one block encryption per byte ----------------------------------

namespace {

// How each 8-bit mode refills the last byte of the shifted register, from the ciphertext
// byte c and the key byte k.
constexpr auto kTakeCiphertext = [](std::uint8_t& last, std::uint8_t c, std::uint8_t) { last = c; };
// Uses no ciphertext, so the OFB8 register develops identically in both directions.
constexpr auto kTakeKey = [](std::uint8_t& last, std::uint8_t, std::uint8_t k) { last = k; };
// Works on the old last byte, which the shift in ByteFeedback leaves in place: a register a b c d
// becomes b c d d, and ciphertext x then turns its last byte into d ^ x.
constexpr auto kAddCiphertext = [](std::uint8_t& last, std::uint8_t c, std::uint8_t) { last ^= c; };

}  // namespace

template <typename Refill>
void TDECCipherModes::ByteFeedback(const std::uint8_t* source, std::uint8_t* dest,
                                   std::int32_t size, bool encoding, Refill refill) {
  const std::size_t last = static_cast<std::size_t>(FBufferSize) - 1;
  for (std::int32_t i = 0; i < size; ++i) {
    DoEncode(FFeedback, FBuffer, FBufferSize);
    std::memmove(FFeedback, FFeedback + 1, last);
    // Source is read before Dest is written: they may be the same memory.
    const std::uint8_t in = source[i];
    // The ciphertext byte is the input when decoding but the output when encoding, hence a refill
    // on either side of the XOR.
    if (!encoding) refill(FFeedback[last], in, FBuffer[0]);
    const std::uint8_t out = in ^ FBuffer[0];
    if (encoding) refill(FFeedback[last], out, FBuffer[0]);
    dest[i] = out;
  }
  FState = encoding ? csEncode : csDecode;
}

void TDECCipherModes::EncodeCFB8(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  ByteFeedback(s, d, n, true, kTakeCiphertext);
}

void TDECCipherModes::DecodeCFB8(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  ByteFeedback(s, d, n, false, kTakeCiphertext);
}

void TDECCipherModes::EncodeOFB8(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  ByteFeedback(s, d, n, true, kTakeKey);
}

void TDECCipherModes::DecodeOFB8(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  ByteFeedback(s, d, n, false, kTakeKey);
}

void TDECCipherModes::EncodeCFS8(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  ByteFeedback(s, d, n, true, kAddCiphertext);
}

void TDECCipherModes::DecodeCFS8(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  ByteFeedback(s, d, n, false, kAddCiphertext);
}

// Full-block feedback modes, continuable at any byte -----------------------------------

namespace {

// How CFBx and CFSx give the ciphertext to the register.
constexpr auto kCopyIn = [](std::uint8_t* reg, const std::uint8_t* c, std::size_t n) {
  std::memcpy(reg, c, n);
};
constexpr auto kXorIn = [](std::uint8_t* reg, const std::uint8_t* c, std::size_t n) {
  XorInto(reg, c, n);
};

}  // namespace

template <typename Take>
void TDECCipherModes::CipherFeedback(const std::uint8_t* source, std::uint8_t* dest,
                                     std::int32_t size, bool encoding, Take take) {
  FState = encoding ? csEncode : csDecode;
  // The key block in FBuffer stays intact while the register takes ciphertext at the same
  // positions, so a call may stop inside a block and the next one continues there. FBuffer must
  // keep its content between those calls.
  RunFeedbackMode(
      FBufferIndex, FBufferSize, source, dest, size,
      [this] { DoEncode(FFeedback, FBuffer, FBufferSize); },
      [this, encoding, take](const std::uint8_t* s, std::uint8_t* d, std::int32_t pos,
                             std::int32_t n) {
        const auto length = static_cast<std::size_t>(n);
        // Decoding, the register takes the ciphertext before Dest (maybe Source) is written.
        if (!encoding) take(FFeedback + pos, s, length);
        XorTo(d, s, FBuffer + pos, length);
        if (encoding) take(FFeedback + pos, d, length);
      });
}

void TDECCipherModes::EncodeCFBx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  CipherFeedback(s, d, n, true, kCopyIn);
}

void TDECCipherModes::DecodeCFBx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  CipherFeedback(s, d, n, false, kCopyIn);
}

void TDECCipherModes::EncodeCFSx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  CipherFeedback(s, d, n, true, kXorIn);
}

void TDECCipherModes::DecodeCFSx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  CipherFeedback(s, d, n, false, kXorIn);
}

void TDECCipherModes::EncodeOFBx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  FState = csEncode;
  // The register is its own key block: it is encrypted in place and no data enters it, so the key
  // stream does not depend on the message.
  RunFeedbackMode(
      FBufferIndex, FBufferSize, source, dest, size,
      [this] { DoEncode(FFeedback, FFeedback, FBufferSize); },
      [this](const std::uint8_t* s, std::uint8_t* d, std::int32_t pos, std::int32_t n) {
        XorTo(d, s, FFeedback + pos, static_cast<std::size_t>(n));
      });
}

void TDECCipherModes::DecodeOFBx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  // XORing the same key stream again undoes the encoding. The call leaves FState at csEncode,
  // which would make the next Decode fail, so it is set afterwards.
  EncodeOFBx(source, dest, size);
  FState = csDecode;
}
