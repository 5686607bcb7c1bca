/*
 * Computes SHA-0 and SHA-1 with one portable template, or SHA-1 with the SHA-NI routine. InitState
 * picks the path once per message, TransformBlocks applies it to FDigest, and FinishState pads and
 * turns the words into digest bytes. SHA-256 and SHA-224 inherit the initialisation and finish, so
 * changes there reach them too.
 */
#include "dec/hash/algorithms/HashSHA1.h"

#include <bit>

#include "dec/hash/algorithms/SHACompress.h"
#include "platform/ByteOrder.h"
#include "platform/CpuFeatures.h"

DEC_DEFINE_HASH_CLASS(THash_SHA0, THashBaseMD4);
DEC_DEFINE_HASH_CLASS(THash_SHA1, THash_SHA0);

namespace {

template <bool Rotate>
void Compress(std::uint32_t* s, const std::uint8_t* p, std::size_t count) {
  for (; count > 0; --count, p += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBE32(p + 4 * i);
    std::uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4];
    // Keeps the 80-word schedule in a ring of 16. For i = 16 it mixes w[13], w[8], w[2] and w[0],
    // then overwrites w[0]. Each index must therefore be asked for once, in rising order.
    auto word = [&w](int i) {
      if (i < 16) return w[i];
      std::uint32_t x = w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15];
      if constexpr (Rotate) x = std::rotl(x, 1);
      w[i & 15] = x;
      return x;
    };
    // One round; the callers rotate the roles of the five variables instead of moving them.
    auto round = [&word](std::uint32_t va, std::uint32_t& vb, std::uint32_t vc, std::uint32_t vd,
                         std::uint32_t& ve, int i) {
      std::uint32_t f, k;
      if (i < 20) {
        f = vd ^ (vb & (vc ^ vd));
        k = 0x5a827999;
      } else if (i < 40) {
        f = vb ^ vc ^ vd;
        k = 0x6ed9eba1;
      } else if (i < 60) {
        f = (vb & vc) | (vd & (vb | vc));
        k = 0x8f1bbcdc;
      } else {
        f = vb ^ vc ^ vd;
        k = 0xca62c1d6;
      }
      ve += std::rotl(va, 5) + f + k + word(i);
      vb = std::rotl(vb, 30);
    };
#pragma GCC unroll 16
    // Five rounds bring every variable back to its own role, so the body repeats unchanged and the
    // sums below need no reordering.
    for (int i = 0; i < 80; i += 5) {
      round(a, b, c, d, e, i);
      round(e, a, b, c, d, i + 1);
      round(d, e, a, b, c, i + 2);
      round(c, d, e, a, b, i + 3);
      round(b, c, d, e, a, i + 4);
    }
    s[0] += a;
    s[1] += b;
    s[2] += c;
    s[3] += d;
    s[4] += e;
  }
}

}  // namespace

// Turns the run-time flag into a template argument, so the rounds carry no test for it.
void SHA1CompressPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count,
                          bool rotate) {
  if (rotate)
    Compress<true>(state, blocks, count);
  else
    Compress<false>(state, blocks, count);
}

void THash_SHA0::InitState() {
  THashBaseMD4::InitState();
  FUseShaNi = CpuFeatures().SHANI;
}

void THash_SHA0::TransformBlock(const std::uint8_t* block) { TransformBlocks(block, 1); }

void THash_SHA0::TransformBlocks(const std::uint8_t* blocks, std::size_t count) {
  // The exact class decides: a class derived from THash_SHA1 computes SHA-0 again.
  if (ClassType() != &THash_SHA1::ClassDesc)
    SHA1CompressPortable(FDigest, blocks, count, false);
  else if (FUseShaNi)
    SHA1CompressShaNi(FDigest, blocks, count);
  else
    SHA1CompressPortable(FDigest, blocks, count, true);
}

// The swap comes after padding because it destroys the chaining value. It covers all ten words,
// which also serves the eight-word SHA-256.
void THash_SHA0::FinishState() {
  PadMerkleDamgard(TLengthField::BigEndian64);
  for (std::uint32_t& word : FDigest) word = ByteSwap32(word);
}
