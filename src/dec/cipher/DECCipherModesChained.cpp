// CBCx and CTSx, the library's own block chaining modes (see DECCipherModes.h).
#include <algorithm>
#include <cstring>

#include "dec/cipher/DECCipherModes.h"
#include "dec/core/DECXor.h"

namespace {

// Whole runs of ciphertext blocks are saved here before they are decrypted in place.
constexpr std::size_t kRunBytes = 512;

// The XOR half of CTSx decoding over Count decrypted blocks in Dest: each block takes the
// running feedback, which then takes the block's ciphertext. Whole 64-bit words stay in
// registers for the usual block sizes.
void UnchainCTSx(std::uint8_t* feedback, const std::uint8_t* cipher, std::uint8_t* dest,
                 std::size_t count, std::size_t bs) {
  constexpr std::size_t kMaxWords = 4;
  if (bs % 8 != 0 || bs > 8 * kMaxWords) {
    for (std::size_t j = 0; j < count; ++j) {
      XorInto(dest + j * bs, feedback, bs);
      XorInto(feedback, cipher + j * bs, bs);
    }
    return;
  }
  if (bs == 16) {
    // Two named words: the chain through the feedback stays in registers.
    std::uint64_t f0, f1;
    std::memcpy(&f0, feedback, 8);
    std::memcpy(&f1, feedback + 8, 8);
    for (std::size_t j = 0; j < count; ++j, dest += 16, cipher += 16) {
      std::uint64_t d0, d1, c0, c1;
      std::memcpy(&d0, dest, 8);
      std::memcpy(&d1, dest + 8, 8);
      std::memcpy(&c0, cipher, 8);
      std::memcpy(&c1, cipher + 8, 8);
      d0 ^= f0;
      d1 ^= f1;
      f0 ^= c0;
      f1 ^= c1;
      std::memcpy(dest, &d0, 8);
      std::memcpy(dest + 8, &d1, 8);
    }
    std::memcpy(feedback, &f0, 8);
    std::memcpy(feedback + 8, &f1, 8);
    return;
  }
  const std::size_t words = bs / 8;
  std::uint64_t f[kMaxWords];
  std::memcpy(f, feedback, bs);
  for (std::size_t j = 0; j < count; ++j, dest += bs, cipher += bs) {
    for (std::size_t k = 0; k < words; ++k) {
      std::uint64_t d, c;
      std::memcpy(&d, dest + 8 * k, 8);
      std::memcpy(&c, cipher + 8 * k, 8);
      d ^= f[k];
      f[k] ^= c;
      std::memcpy(dest + 8 * k, &d, 8);
    }
  }
  std::memcpy(feedback, f, bs);
}

}  // namespace

void TDECCipherModes::DoDecodeChain(std::uint8_t* feedback, const std::uint8_t* source,
                                    std::uint8_t* dest, std::size_t count, bool accumulate) {
  const std::size_t bs = static_cast<std::size_t>(FBufferSize);
  std::uint8_t run[kRunBytes];
  const bool inPlace = source == dest;
  // A block longer than the run buffer is saved in the work buffer instead, one at a time.
  const std::size_t perRun = bs <= kRunBytes ? kRunBytes / bs : 1;
  std::uint8_t* saved = bs <= kRunBytes ? run : FBuffer;
  while (count > 0) {
    const std::size_t n = std::min(count, perRun);
    const std::size_t bytes = n * bs;
    const std::uint8_t* cipher = source;
    if (inPlace) {
      std::memcpy(saved, source, bytes);
      cipher = saved;
    }
    DoDecodeBlocks(source, dest, n);
    if (accumulate) {
      UnchainCTSx(feedback, cipher, dest, n, bs);
    } else {
      XorInto(dest, feedback, bs);
      XorInto(dest + bs, cipher, bytes - bs);
      std::memcpy(feedback, cipher + bytes - bs, bs);
    }
    source += bytes;
    dest += bytes;
    count -= n;
  }
}

// CBCx and CTSx differ only in how the feedback follows the ciphertext (Accumulate: XORed
// in, CTSx; replaced, CBCx) and in the byte mode that ends a message with a partial block.
void TDECCipherModes::Chained(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size,
                              bool accumulate, bool encoding) {
  const std::int32_t blocks = size / FBufferSize;
  if (blocks > 0) {
    const auto count = static_cast<std::size_t>(blocks);
    if (encoding)
      DoEncodeChain(FFeedback, source, dest, count, accumulate);
    else
      DoDecodeChain(FFeedback, source, dest, count, accumulate);
  }
  const std::int32_t i = blocks * FBufferSize;
  if (size == i) {
    FState = encoding ? csEncode : csDecode;
    return;
  }
  const std::int32_t rest = size - i;
  if (accumulate)
    encoding ? EncodeCFS8(source + i, dest + i, rest) : DecodeCFS8(source + i, dest + i, rest);
  else
    encoding ? EncodeCFB8(source + i, dest + i, rest) : DecodeCFB8(source + i, dest + i, rest);
  FState = csPadded;
}

void TDECCipherModes::EncodeCBCx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  Chained(s, d, n, false, true);
}

void TDECCipherModes::DecodeCBCx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  Chained(s, d, n, false, false);
}

void TDECCipherModes::EncodeCTSx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  Chained(s, d, n, true, true);
}

void TDECCipherModes::DecodeCTSx(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  Chained(s, d, n, true, false);
}
