/*
 * Expands a key of up to 16 bytes into masking and rotation subkeys, then runs 8-byte blocks
 * through 12 or 16 Feistel rounds. SetKey draws both subkey sets from SixteenSubkeys and stores
 * the round count in the Schedule. Encrypt and Decrypt read that Schedule and share RoundF,
 * walking the round index up or down.
 */
#include "dec/cipher/algorithms/Cast128Core.h"

#include <cstring>

#include "dec/cipher/algorithms/CastRounds.h"
#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace cast128 {
namespace {

// The key schedule's S-boxes S5 .. S8.
inline std::uint32_t S5(std::uint8_t i) { return kCastSBox[4][i]; }
inline std::uint32_t S6(std::uint8_t i) { return kCastSBox[5][i]; }
inline std::uint32_t S7(std::uint8_t i) { return kCastSBox[6][i]; }
inline std::uint32_t S8(std::uint8_t i) { return kCastSBox[7][i]; }

// 16 bytes kept as four words, addressed bytewise like the RFC's x0 .. xF and z0 .. zF.
struct Bytes16 {
  std::uint32_t w[4];
  // Byte 0 is the top byte of w[0]; index 0xD picks w[3] shifted right by 16.
  std::uint8_t operator[](int i) const {
    return static_cast<std::uint8_t>(w[i / 4] >> (24 - 8 * (i % 4)));
  }
};

// The RFC's sixteen subkeys from one pass; x is updated in place as the RFC does.
void SixteenSubkeys(Bytes16& x, std::uint32_t* k) {
  Bytes16 z;
  // Both halves mix x into z and z back into x in the same way; only the bytes picked for the
  // subkeys differ. The first half fills k[0] to k[7], the second k[8] to k[15].
  for (int half = 0; half < 2; ++half) {
    // The order matters: each later word of z takes S-box indexes from the z word just computed.
    z.w[0] = x.w[0] ^ S5(x[0xD]) ^ S6(x[0xF]) ^ S7(x[0xC]) ^ S8(x[0xE]) ^ S7(x[0x8]);
    z.w[1] = x.w[2] ^ S5(z[0x0]) ^ S6(z[0x2]) ^ S7(z[0x1]) ^ S8(z[0x3]) ^ S8(x[0xA]);
    z.w[2] = x.w[3] ^ S5(z[0x7]) ^ S6(z[0x6]) ^ S7(z[0x5]) ^ S8(z[0x4]) ^ S5(x[0x9]);
    z.w[3] = x.w[1] ^ S5(z[0xA]) ^ S6(z[0x9]) ^ S7(z[0xB]) ^ S8(z[0x8]) ^ S6(x[0xB]);
    if (half == 0) {
      k[0] = S5(z[0x8]) ^ S6(z[0x9]) ^ S7(z[0x7]) ^ S8(z[0x6]) ^ S5(z[0x2]);
      k[1] = S5(z[0xA]) ^ S6(z[0xB]) ^ S7(z[0x5]) ^ S8(z[0x4]) ^ S6(z[0x6]);
      k[2] = S5(z[0xC]) ^ S6(z[0xD]) ^ S7(z[0x3]) ^ S8(z[0x2]) ^ S7(z[0x9]);
      k[3] = S5(z[0xE]) ^ S6(z[0xF]) ^ S7(z[0x1]) ^ S8(z[0x0]) ^ S8(z[0xC]);
    } else {
      k[8] = S5(z[0x3]) ^ S6(z[0x2]) ^ S7(z[0xC]) ^ S8(z[0xD]) ^ S5(z[0x9]);
      k[9] = S5(z[0x1]) ^ S6(z[0x0]) ^ S7(z[0xE]) ^ S8(z[0xF]) ^ S6(z[0xC]);
      k[10] = S5(z[0x7]) ^ S6(z[0x6]) ^ S7(z[0x8]) ^ S8(z[0x9]) ^ S7(z[0x2]);
      k[11] = S5(z[0x5]) ^ S6(z[0x4]) ^ S7(z[0xA]) ^ S8(z[0xB]) ^ S8(z[0x6]);
    }
    // x is overwritten word by word, and the later lines index with the new x bytes, so these four
    // cannot be reordered.
    x.w[0] = z.w[2] ^ S5(z[0x5]) ^ S6(z[0x7]) ^ S7(z[0x4]) ^ S8(z[0x6]) ^ S7(z[0x0]);
    x.w[1] = z.w[0] ^ S5(x[0x0]) ^ S6(x[0x2]) ^ S7(x[0x1]) ^ S8(x[0x3]) ^ S8(z[0x2]);
    x.w[2] = z.w[1] ^ S5(x[0x7]) ^ S6(x[0x6]) ^ S7(x[0x5]) ^ S8(x[0x4]) ^ S5(z[0x1]);
    x.w[3] = z.w[3] ^ S5(x[0xA]) ^ S6(x[0x9]) ^ S7(x[0xB]) ^ S8(x[0x8]) ^ S6(z[0x3]);
    if (half == 0) {
      k[4] = S5(x[0x3]) ^ S6(x[0x2]) ^ S7(x[0xC]) ^ S8(x[0xD]) ^ S5(x[0x8]);
      k[5] = S5(x[0x1]) ^ S6(x[0x0]) ^ S7(x[0xE]) ^ S8(x[0xF]) ^ S6(x[0xD]);
      k[6] = S5(x[0x7]) ^ S6(x[0x6]) ^ S7(x[0x8]) ^ S8(x[0x9]) ^ S7(x[0x3]);
      k[7] = S5(x[0x5]) ^ S6(x[0x4]) ^ S7(x[0xA]) ^ S8(x[0xB]) ^ S8(x[0x7]);
    } else {
      k[12] = S5(x[0x8]) ^ S6(x[0x9]) ^ S7(x[0x7]) ^ S8(x[0x6]) ^ S5(x[0x3]);
      k[13] = S5(x[0xA]) ^ S6(x[0xB]) ^ S7(x[0x5]) ^ S8(x[0x4]) ^ S6(x[0x7]);
      k[14] = S5(x[0xC]) ^ S6(x[0xD]) ^ S7(x[0x3]) ^ S8(x[0x2]) ^ S7(x[0x8]);
      k[15] = S5(x[0xE]) ^ S6(x[0xF]) ^ S7(x[0x1]) ^ S8(x[0x0]) ^ S8(x[0xD]);
    }
  }
  WipeBuffer(&z, sizeof z);
}

// The function depends on the round index alone, so decryption picks the same one for a given
// round: 0, 3, 6 use F1, 1, 4, 7 use F2 and 2, 5, 8 use F3.
inline std::uint32_t RoundF(const Schedule& s, int i, std::uint32_t d) {
  switch (i % 3) {
    case 0:
      return cast::F1(d, s.Km[i], s.Kr[i]);
    case 1:
      return cast::F2(d, s.Km[i], s.Kr[i]);
    default:
      return cast::F3(d, s.Km[i], s.Kr[i]);
  }
}

}  // namespace

void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size) {
  std::uint8_t padded[kMaxKeySize] = {};
  // size must not exceed 16, the length of padded; an empty key skips the copy and leaves all
  // zeros.
  if (size > 0) std::memcpy(padded, key, size);
  Bytes16 x;
  for (int i = 0; i < 4; ++i) x.w[i] = LoadBE32(padded + 4 * i);
  std::uint32_t rotations[16];
  // The second call continues from the x the first one left behind, so the masking keys must come
  // before the rotation keys.
  SixteenSubkeys(x, s.Km);
  SixteenSubkeys(x, rotations);
  // Only the low five bits count as a rotation: 47 becomes 15.
  for (int i = 0; i < 16; ++i) s.Kr[i] = static_cast<std::uint8_t>(rotations[i] & 31);
  // Tests the length before padding: 10 bytes give 12 rounds, 11 give 16.
  s.Rounds = size <= 10 ? 12 : 16;
  WipeBuffer(padded, sizeof padded);
  WipeBuffer(&x, sizeof x);
  WipeBuffer(rotations, sizeof rotations);
}

void Encrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t l = LoadBE32(in), r = LoadBE32(in + 4);
  const int rounds = static_cast<int>(s.Rounds);
  for (int i = 0; i < rounds; ++i) {
    const std::uint32_t t = l ^ RoundF(s, i, r);
    l = r;
    r = t;
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  // The halves go out crossed, which cancels the swap of the last round.
  StoreBE32(out, r);
  StoreBE32(out + 4, l);
}

void Decrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  // Reading the halves crossed restores the state after the last encryption round.
  std::uint32_t r = LoadBE32(in), l = LoadBE32(in + 4);
  // The signed index lets the countdown end below zero.
  for (int i = static_cast<int>(s.Rounds) - 1; i >= 0; --i) {
    const std::uint32_t t = r ^ RoundF(s, i, l);
    r = l;
    l = t;
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreBE32(out, l);
  StoreBE32(out + 4, r);
}

}  // namespace cast128
