/*
 * Expands a key of up to 32 bytes into twelve sets of four masking and four rotation subkeys, then
 * passes 16-byte blocks through twelve quad-rounds. SetKey must run first; Encrypt and Decrypt
 * only read the Schedule. Both directions are built from Q and its inverse QBar.
 */
#include "dec/cipher/algorithms/Cast256Core.h"

#include <cstring>

#include "dec/cipher/algorithms/CastRounds.h"
#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace cast256 {
namespace {

using cast::F1;
using cast::F2;
using cast::F3;

struct Block {
  std::uint32_t a, b, c, d;
};

// Each step changes one word using the word changed just before it, so the order is fixed.
inline void Q(Block& x, const Schedule& s, int i) {
  x.c ^= F1(x.d, s.Km[i][0], s.Kr[i][0]);
  x.b ^= F2(x.c, s.Km[i][1], s.Kr[i][1]);
  x.a ^= F3(x.b, s.Km[i][2], s.Kr[i][2]);
  x.d ^= F1(x.a, s.Km[i][3], s.Kr[i][3]);
}
// Undoes Q for the same i: the steps run backwards, and each XORs in the same value again because
// its input word is by then restored.
inline void QBar(Block& x, const Schedule& s, int i) {
  x.d ^= F1(x.a, s.Km[i][3], s.Kr[i][3]);
  x.a ^= F3(x.b, s.Km[i][2], s.Kr[i][2]);
  x.b ^= F2(x.c, s.Km[i][1], s.Kr[i][1]);
  x.c ^= F1(x.d, s.Km[i][0], s.Kr[i][0]);
}

Block Load(const void* source) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  return {LoadBE32(in), LoadBE32(in + 4), LoadBE32(in + 8), LoadBE32(in + 12)};
}
void Store(const Block& x, void* dest) {
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreBE32(out, x.a);
  StoreBE32(out + 4, x.b);
  StoreBE32(out + 8, x.c);
  StoreBE32(out + 12, x.d);
}

}  // namespace

void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size) {
  std::uint8_t padded[kMaxKeySize] = {};
  // size must not exceed 32, the length of padded.
  if (size > 0) std::memcpy(padded, key, size);
  std::uint32_t k[8];  // the key words A .. H
  for (int i = 0; i < 8; ++i) k[i] = LoadBE32(padded + 4 * i);
  // Both constants run on through all 24 octaves without a reset; cr goes 19, 4, 21 and so on.
  std::uint32_t cm = 0x5A827999, cr = 19;
  auto forward = [&] {
    // One octave W: each word is changed by its neighbour under the next masking and
    // rotation constants.
    static constexpr int kTarget[8] = {6, 5, 4, 3, 2, 1, 0, 7};  // G F E D C B A H
    for (int j = 0; j < 8; ++j) {
      // G is changed by H first; H comes last and is changed by the already updated A.
      const int t = kTarget[j], from = (t + 1) % 8;
      const std::uint32_t m = cm;
      const unsigned r = cr;
      cm += 0x6ED9EBA1;
      cr = (cr + 17) % 32;
      switch (j % 3) {
        case 0:
          k[t] ^= F1(k[from], m, r);
          break;
        case 1:
          k[t] ^= F2(k[from], m, r);
          break;
        default:
          k[t] ^= F3(k[from], m, r);
          break;
      }
    }
  };
  // Two octaves pass before each set of subkeys is read, rotations from the even words and masks
  // from the odd ones, last first.
  for (int i = 0; i < 12; ++i) {
    forward();
    forward();
    s.Kr[i][0] = k[0] & 31;  // A
    s.Kr[i][1] = k[2] & 31;  // C
    s.Kr[i][2] = k[4] & 31;  // E
    s.Kr[i][3] = k[6] & 31;  // G
    s.Km[i][0] = k[7];       // H
    s.Km[i][1] = k[5];       // F
    s.Km[i][2] = k[3];       // D
    s.Km[i][3] = k[1];       // B
  }
  WipeBuffer(padded, sizeof padded);
  WipeBuffer(k, sizeof k);
}

void Encrypt(const Schedule& s, const void* source, void* dest) {
  Block x = Load(source);
  for (int i = 0; i < 6; ++i) Q(x, s, i);
  for (int i = 6; i < 12; ++i) QBar(x, s, i);
  Store(x, dest);
}

void Decrypt(const Schedule& s, const void* source, void* dest) {
  Block x = Load(source);
  // Quad-rounds are undone from the last to the first: Q reverses the QBar ones, then QBar
  // reverses the Q ones.
  for (int i = 11; i >= 6; --i) Q(x, s, i);
  for (int i = 5; i >= 0; --i) QBar(x, s, i);
  Store(x, dest);
}

}  // namespace cast256
