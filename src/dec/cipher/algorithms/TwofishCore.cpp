/*
 * Builds the Twofish key schedule and runs the 16 rounds on 16-byte blocks. The fixed q-boxes and
 * MDS products are computed at compile time. SetKey combines them with the key into 40 subkeys and
 * four key-dependent tables, so a round needs only lookups, additions, XORs and rotations. Encrypt
 * and Decrypt read the schedule without changing it, and SetKey must have filled it first.
 */
#include "dec/cipher/algorithms/TwofishCore.h"

#include <array>
#include <bit>
#include <cstring>

#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace twofish {
namespace {

using std::rotl;
using std::rotr;

// The 4-bit permutations t0..t3 from which the paper builds q0 and q1.
constexpr std::uint8_t kT[2][4][16] = {
    {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
     {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
     {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
     {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
    {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
     {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
     {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
     {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}}};

// x must be below 16. The bit shifted out at the bottom returns at the top, so 1 becomes 8.
constexpr std::uint8_t Ror4(std::uint8_t x) {
  return static_cast<std::uint8_t>(((x >> 1) | (x << 3)) & 0xF);
}

// Expands the 4-bit permutations into two 256-byte tables. For n = 0 and x = 0, the first layer
// gives a = 8 and b = 0xE; the second looks up entries 6 and 15, giving a = 9 and b = 0xA, so
// q[0][0] is 0xA9.
constexpr std::array<std::array<std::uint8_t, 256>, 2> MakeQ() {
  std::array<std::array<std::uint8_t, 256>, 2> q{};
  for (int n = 0; n < 2; ++n) {
    for (int x = 0; x < 256; ++x) {
      std::uint8_t a = static_cast<std::uint8_t>(x >> 4), b = static_cast<std::uint8_t>(x & 0xF);
      for (int layer = 0; layer < 2; ++layer) {
        const std::uint8_t a1 = a ^ b;
        const std::uint8_t b1 = static_cast<std::uint8_t>((a ^ Ror4(b) ^ (a << 3)) & 0xF);
        a = kT[n][2 * layer][a1];
        b = kT[n][2 * layer + 1][b1];
      }
      // The halves change places here: b becomes the high four bits.
      q[n][x] = static_cast<std::uint8_t>((b << 4) | a);
    }
  }
  return q;
}
constexpr auto kQ = MakeQ();
constexpr const auto& q0 = kQ[0];
constexpr const auto& q1 = kQ[1];

// Multiplication in GF(2^8) modulo the given polynomial.
constexpr std::uint8_t GfMul(std::uint8_t a, std::uint8_t b, unsigned poly) {
  unsigned r = 0, x = a;
  for (; b; b >>= 1) {
    if (b & 1) r ^= x;
    x <<= 1;
    // The polynomial includes bit 8, so the XOR also brings x back to one byte. With 0x169,
    // doubling 0x80 gives 0x100 and then 0x69.
    if (x & 0x100) x ^= poly;
  }
  return static_cast<std::uint8_t>(r);
}

// The two matrices work in different fields, so each product must use its own polynomial.
constexpr unsigned kMdsPoly = 0x169;
constexpr unsigned kRsPoly = 0x14D;
constexpr std::uint8_t kMds[4][4] = {{0x01, 0xEF, 0x5B, 0x5B},
                                     {0x5B, 0xEF, 0xEF, 0x01},
                                     {0xEF, 0x5B, 0x01, 0xEF},
                                     {0xEF, 0x01, 0xEF, 0x5B}};
constexpr std::uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};

// Column i of the MDS matrix times the byte y, as a word.
constexpr std::uint32_t MdsColumn(int i, std::uint8_t y) {
  std::uint32_t w = 0;
  for (int row = 0; row < 4; ++row)
    w |= std::uint32_t{GfMul(kMds[row][i], y, kMdsPoly)} << (8 * row);
  return w;
}

// Holds every product of a matrix column and a byte, so a matrix multiplication becomes four
// lookups joined by XOR.
constexpr std::array<std::array<std::uint32_t, 256>, 4> MakeMdsTable() {
  std::array<std::array<std::uint32_t, 256>, 4> t{};
  for (int i = 0; i < 4; ++i)
    for (int y = 0; y < 256; ++y) t[i][y] = MdsColumn(i, static_cast<std::uint8_t>(y));
  return t;
}
constexpr auto kMdsTable = MakeMdsTable();

inline std::uint8_t Byte(std::uint32_t w, int i) { return static_cast<std::uint8_t>(w >> (8 * i)); }

// The q-box chain of h for byte position i: the S-box stages before the MDS matrix, with
// the k key words in L (L[0] applied last).
std::uint8_t HChain(int i, std::uint8_t y, const std::uint32_t* L, int k) {
  // Which q-box each stage uses for each byte position, from the last key word to the first
  // stage after the key words.
  static constexpr bool kUsesQ1[5][4] = {{true, false, false, true},   // before L[3]
                                         {true, true, false, false},   // before L[2]
                                         {false, true, false, true},   // before L[1]
                                         {false, false, true, true},   // before L[0]
                                         {true, false, true, false}};  // after L[0]
  // Shorter keys skip the first stages. With k = 2 the loop runs stages 2 and 3, which use L[1]
  // and then L[0], and L[2] and L[3] are never read.
  for (int stage = 4 - k; stage < 4; ++stage) {
    y = kUsesQ1[stage][i] ? q1[y] : q0[y];
    y ^= Byte(L[3 - stage], i);
  }
  return kUsesQ1[4][i] ? q1[y] : q0[y];
}

// Each byte of x goes through its own chain and selects a multiple of one MDS column; the XOR of
// the four columns is the matrix product.
std::uint32_t H(std::uint32_t x, const std::uint32_t* L, int k) {
  std::uint32_t z = 0;
  for (int i = 0; i < 4; ++i) z ^= kMdsTable[i][HChain(i, Byte(x, i), L, k)];
  return z;
}

// The RS code of 8 key bytes, one word of the S-box key.
std::uint32_t RsEncode(const std::uint8_t* m) {
  std::uint32_t w = 0;
  for (int row = 0; row < 4; ++row) {
    std::uint8_t v = 0;
    // Addition in this field is XOR, so v collects the row's products without carries.
    for (int col = 0; col < 8; ++col) v ^= GfMul(kRs[row][col], m[col], kRsPoly);
    w |= std::uint32_t{v} << (8 * row);
  }
  return w;
}

inline std::uint32_t G0(const Schedule& s, std::uint32_t x) {
  return s.S[0][x & 0xFF] ^ s.S[1][(x >> 8) & 0xFF] ^ s.S[2][(x >> 16) & 0xFF] ^ s.S[3][x >> 24];
}
// Equals G0 of x rotated left by 8 bits. The rotation is built into the byte choice: the top byte
// of x indexes S[0].
inline std::uint32_t G1(const Schedule& s, std::uint32_t x) {
  return s.S[0][x >> 24] ^ s.S[1][x & 0xFF] ^ s.S[2][(x >> 8) & 0xFF] ^ s.S[3][(x >> 16) & 0xFF];
}

}  // namespace

// size may be at most 32, the length of padded. The key length sets k, the number of 8-byte
// groups: up to 16 bytes give 2, and a 17-byte key gives 3 with seven zero bytes added.
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size) {
  std::uint8_t padded[32] = {};
  if (size > 0) std::memcpy(padded, key, size);
  const int k = size <= 16 ? 2 : size <= 24 ? 3 : 4;
  std::uint32_t even[4], odd[4], sboxKey[4];
  for (int i = 0; i < k; ++i) {
    even[i] = LoadLE32(padded + 8 * i);
    odd[i] = LoadLE32(padded + 8 * i + 4);
    // The S-box words are stored in reverse group order. With k = 2, key bytes 0 to 7 give
    // sboxKey[1] and bytes 8 to 15 give sboxKey[0].
    sboxKey[k - 1 - i] = RsEncode(padded + 8 * i);
  }
  for (std::uint32_t i = 0; i < 20; ++i) {
    // The multiplication repeats the index in all four bytes: i = 3 gives 0x06060606 here and
    // 0x07070707 below. The highest index is 39, so no byte carries into the next.
    const std::uint32_t a = H(2 * i * 0x01010101u, even, k);
    const std::uint32_t b = rotl(H((2 * i + 1) * 0x01010101u, odd, k), 8);
    s.K[2 * i] = a + b;
    s.K[2 * i + 1] = rotl(a + 2 * b, 9);
  }
  // Runs the chain once for each byte value and position, so that G0 and G1 need no key words
  // during the rounds.
  for (int i = 0; i < 4; ++i)
    for (int x = 0; x < 256; ++x)
      s.S[i][x] = kMdsTable[i][HChain(i, static_cast<std::uint8_t>(x), sboxKey, k)];
  // Clears the local copies of key material before the stack space is given up.
  WipeBuffer(padded, sizeof padded);
  WipeBuffer(even, sizeof even);
  WipeBuffer(odd, sizeof odd);
  WipeBuffer(sboxKey, sizeof sboxKey);
}

void Encrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  // K[0] to K[3] are mixed into the input and K[4] to K[7] into the output; the rounds use K[8] to
  // K[39].
  std::uint32_t r0 = LoadLE32(in) ^ s.K[0], r1 = LoadLE32(in + 4) ^ s.K[1];
  std::uint32_t r2 = LoadLE32(in + 8) ^ s.K[2], r3 = LoadLE32(in + 12) ^ s.K[3];
  // Each pass does two rounds with the halves in exchanged roles, which saves swapping the words.
  // The last pass has r = 14 and reaches K[39].
  for (int r = 0; r < 16; r += 2) {
    std::uint32_t t0 = G0(s, r0), t1 = G1(s, r1);
    r2 = rotr(r2 ^ (t0 + t1 + s.K[2 * r + 8]), 1);
    r3 = rotl(r3, 1) ^ (t0 + 2 * t1 + s.K[2 * r + 9]);
    // The second round must read r2 and r3 as just updated.
    t0 = G0(s, r2);
    t1 = G1(s, r3);
    r0 = rotr(r0 ^ (t0 + t1 + s.K[2 * r + 10]), 1);
    r1 = rotl(r1, 1) ^ (t0 + 2 * t1 + s.K[2 * r + 11]);
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  // The halves are written crossed, r2 and r3 first, and Decrypt loads them in that same order.
  StoreLE32(out, r2 ^ s.K[4]);
  StoreLE32(out + 4, r3 ^ s.K[5]);
  StoreLE32(out + 8, r0 ^ s.K[6]);
  StoreLE32(out + 12, r1 ^ s.K[7]);
}

void Decrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t r2 = LoadLE32(in) ^ s.K[4], r3 = LoadLE32(in + 4) ^ s.K[5];
  std::uint32_t r0 = LoadLE32(in + 8) ^ s.K[6], r1 = LoadLE32(in + 12) ^ s.K[7];
  // Takes the round pairs from last to first, and within a pair undoes the second round before the
  // first.
  for (int r = 14; r >= 0; r -= 2) {
    std::uint32_t t0 = G0(s, r2), t1 = G1(s, r3);
    // Encrypt XORs r0 and then rotates it right, so here the left rotation comes first. For r1 the
    // order is the other way round.
    r0 = rotl(r0, 1) ^ (t0 + t1 + s.K[2 * r + 10]);
    r1 = rotr(r1 ^ (t0 + 2 * t1 + s.K[2 * r + 11]), 1);
    // r0 and r1 now hold the values the earlier round read, so the same G outputs can be computed
    // again to undo r2 and r3.
    t0 = G0(s, r0);
    t1 = G1(s, r1);
    r2 = rotl(r2, 1) ^ (t0 + t1 + s.K[2 * r + 8]);
    r3 = rotr(r3 ^ (t0 + 2 * t1 + s.K[2 * r + 9]), 1);
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreLE32(out, r0 ^ s.K[0]);
  StoreLE32(out + 4, r1 ^ s.K[1]);
  StoreLE32(out + 8, r2 ^ s.K[2]);
  StoreLE32(out + 12, r3 ^ s.K[3]);
}

}  // namespace twofish
