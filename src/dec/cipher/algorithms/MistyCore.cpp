/*
 * Expands a 16-byte key into sixteen 16-bit words and runs eight Feistel rounds over two 32-bit
 * halves. The rounds go in pairs, each pair preceded by a keyed FL layer on both halves, and a
 * fifth FL layer closes encryption. Decryption undoes the same steps from the last to the first.
 * Subkeys are not stored per round; their positions in the schedule are computed at compile time
 * from the round number.
 */
#include "dec/cipher/algorithms/MistyCore.h"

#include "platform/ByteOrder.h"

namespace dec_algo {

namespace {

// Positions in MistyKeySchedule::Words (K_j at j - 1, K'_j at j + 7) of the subkeys of
// FO_i (KO_i1..KO_i4, KI_i1..KI_i3) and FL_i (KL_i1, KL_i2), i counted from 1.
constexpr int K(int j) { return (j - 1) % 8; }
constexpr int KPrime(int j) { return 8 + (j - 1) % 8; }
struct FOKeys {
  int KO[4], KI[3];
};
// Indices past 8 wrap round to the first word: for i = 8 the KO positions are 7, 1, 6, 3 (K8, K2,
// K7, K4) and the KI positions 12, 8, 10 (K'5, K'1, K'3).
constexpr FOKeys FOIndex(int i) {
  return {{K(i), K(i + 2), K(i + 7), K(i + 4)}, {KPrime(i + 5), KPrime(i + 1), KPrime(i + 3)}};
}
struct FLKeys {
  int KL1, KL2;
};
constexpr FLKeys FLIndex(int i) {
  return i % 2 ? FLKeys{K((i + 1) / 2), KPrime((i + 1) / 2 + 6)}
               : FLKeys{KPrime(i / 2 + 2), K(i / 2 + 4)};
}

// Splits the word into 9 high and 7 low bits, which keeps the lookups within the 512 and 128 table
// entries. The halves come back swapped, the 7-bit one on top.
inline std::uint16_t FI(std::uint16_t in, std::uint16_t key) {
  std::uint16_t d9 = in >> 7, d7 = in & 0x7f;
  d9 = kMistyS9[d9] ^ d7;
  d7 = (kMistyS7[d7] ^ d9) & 0x7f;
  d7 ^= key >> 9;
  d9 ^= key & 0x1ff;
  d9 = kMistyS9[d9] ^ d7;
  return static_cast<std::uint16_t>(d7 << 9 | d9);
}

template <int I>
inline std::uint32_t FO(const std::uint16_t* w, std::uint32_t in) {
  constexpr FOKeys k = FOIndex(I);
  std::uint16_t t0 = in >> 16, t1 = in & 0xffff;
  t0 = FI(t0 ^ w[k.KO[0]], w[k.KI[0]]) ^ t1;
  t1 = FI(t1 ^ w[k.KO[1]], w[k.KI[1]]) ^ t0;
  t0 = FI(t0 ^ w[k.KO[2]], w[k.KI[2]]) ^ t1;
  t1 ^= w[k.KO[3]];
  // The halves are returned swapped. FO needs no inverse, because its result is only XORed into
  // the other half of the block.
  return static_cast<std::uint32_t>(t1) << 16 | t0;
}

template <int I>
inline std::uint32_t FL(const std::uint16_t* w, std::uint32_t in) {
  constexpr FLKeys k = FLIndex(I);
  std::uint16_t d0 = in >> 16, d1 = in & 0xffff;
  d1 ^= d0 & w[k.KL1];
  d0 ^= d1 | w[k.KL2];
  return static_cast<std::uint32_t>(d0) << 16 | d1;
}

template <int I>
inline std::uint32_t FLInverse(const std::uint16_t* w, std::uint32_t in) {
  constexpr FLKeys k = FLIndex(I);
  std::uint16_t d0 = in >> 16, d1 = in & 0xffff;
  // FL changed d0 last, so it is restored first; d1 still holds the value that FL used for this
  // mask, and the restored d0 then gives the mask for d1.
  d0 ^= d1 | w[k.KL2];
  d1 ^= d0 & w[k.KL1];
  return static_cast<std::uint32_t>(d0) << 16 | d1;
}

// Rounds 2R-1 and 2R, preceded by FL layer R.
template <int R>
inline void EncryptPair(const std::uint16_t* w, std::uint32_t& d0, std::uint32_t& d1) {
  d0 = FL<2 * R - 1>(w, d0);
  d1 = FL<2 * R>(w, d1);
  d1 ^= FO<2 * R - 1>(w, d0);
  d0 ^= FO<2 * R>(w, d1);
}

template <int R>
inline void DecryptPair(const std::uint16_t* w, std::uint32_t& d0, std::uint32_t& d1) {
  d0 ^= FO<2 * R>(w, d1);
  d1 ^= FO<2 * R - 1>(w, d0);
  d0 = FLInverse<2 * R - 1>(w, d0);
  d1 = FLInverse<2 * R>(w, d1);
}

}  // namespace

void MistyMakeSchedule(const std::uint8_t* key16, MistyKeySchedule& schedule) {
  std::uint16_t* w = schedule.Words;
  for (int i = 0; i < 8; ++i) w[i] = LoadBE16(key16 + 2 * i);
  // Each K' mixes a key word with its successor, and K'8 wraps round to K1, so all eight key words
  // must be loaded before this loop.
  for (int i = 0; i < 8; ++i) w[8 + i] = FI(w[i], w[(i + 1) % 8]);
}

void MistyEncryptBlock(const MistyKeySchedule& schedule, const std::uint8_t* in,
                       std::uint8_t* out) {
  const std::uint16_t* w = schedule.Words;
  std::uint32_t d0 = LoadBE32(in), d1 = LoadBE32(in + 4);
  EncryptPair<1>(w, d0, d1);
  EncryptPair<2>(w, d0, d1);
  EncryptPair<3>(w, d0, d1);
  EncryptPair<4>(w, d0, d1);
  d0 = FL<9>(w, d0);
  d1 = FL<10>(w, d1);
  // The halves are stored crosswise, which is why decryption loads its first word into d1.
  StoreBE32(out, d1);
  StoreBE32(out + 4, d0);
}

void MistyDecryptBlock(const MistyKeySchedule& schedule, const std::uint8_t* in,
                       std::uint8_t* out) {
  const std::uint16_t* w = schedule.Words;
  std::uint32_t d1 = LoadBE32(in), d0 = LoadBE32(in + 4);
  d0 = FLInverse<9>(w, d0);
  d1 = FLInverse<10>(w, d1);
  DecryptPair<4>(w, d0, d1);
  DecryptPair<3>(w, d0, d1);
  DecryptPair<2>(w, d0, d1);
  DecryptPair<1>(w, d0, d1);
  StoreBE32(out, d0);
  StoreBE32(out + 4, d1);
}

}  // namespace dec_algo
