#pragma once
// AES rounds on four blocks at once in bitsliced form, with no table and no branch or
// memory index that depends on key or data. Plane k holds bit k of all 64 state bytes:
// bit 16r + 4c + j is the byte in row r, column c of block j. A row is then a 16-bit field
// of every plane, ShiftRows rotates those fields, and MixColumns rotates whole planes by
// rows.

#include <bit>
#include <cstdint>

struct TAESPlanes {
  std::uint64_t Q[8];
};

namespace aes_bitslice {

// Exchanges the bits of A selected by Low << Shift with the bits of B selected by Low.
inline void SwapBits(std::uint64_t& a, std::uint64_t& b, std::uint64_t low, int shift) {
  const std::uint64_t high = low << shift;
  const std::uint64_t x = (a & low) | ((b & low) << shift);
  b = ((a & high) >> shift) | (b & high);
  a = x;
}

// Transposes each byte lane of the eight words as an 8x8 bit matrix (its own inverse):
// afterwards word k holds bit k of the bytes that word i held at bit i.
inline void Transpose(TAESPlanes& p) {
  std::uint64_t* q = p.Q;
  for (int i = 0; i < 8; i += 2) SwapBits(q[i], q[i + 1], 0x5555555555555555ULL, 1);
  for (int i : {0, 1, 4, 5}) SwapBits(q[i], q[i + 2], 0x3333333333333333ULL, 2);
  for (int i = 0; i < 4; ++i) SwapBits(q[i], q[i + 4], 0x0F0F0F0F0F0F0F0FULL, 4);
}

// Spreads the columns of one block (little-endian words, row r in byte r) so that row r
// takes bytes 2r and 2r + 1: columns 0 and 2 in Even, columns 1 and 3 in Odd.
inline void Interleave(const std::uint32_t column[4], std::uint64_t& even, std::uint64_t& odd) {
  std::uint64_t x[4];
  for (int c = 0; c < 4; ++c) {
    x[c] = column[c];
    x[c] = (x[c] | (x[c] << 16)) & 0x0000FFFF0000FFFFULL;
    x[c] = (x[c] | (x[c] << 8)) & 0x00FF00FF00FF00FFULL;
  }
  even = x[0] | (x[2] << 8);
  odd = x[1] | (x[3] << 8);
}

inline void Deinterleave(std::uint64_t even, std::uint64_t odd, std::uint32_t column[4]) {
  const std::uint64_t parts[4] = {even, odd, even >> 8, odd >> 8};
  for (int c = 0; c < 4; ++c) {
    std::uint64_t x = parts[c] & 0x00FF00FF00FF00FFULL;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFULL;
    column[c] = static_cast<std::uint32_t>(x | (x >> 16));
  }
}

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1, plane by plane.
inline void Times2(std::uint64_t a[8]) {
  const std::uint64_t top = a[7];
  for (int k = 7; k > 0; --k) a[k] = a[k - 1];
  a[0] = top;
  a[1] ^= top;
  a[3] ^= top;
  a[4] ^= top;
}

// Row r takes column c from column c + Step * r (Step 1 encrypts, 3 decrypts).
template <int Step>
inline void ShiftRows(TAESPlanes& p) {
  for (std::uint64_t& x : p.Q) {
    std::uint64_t shifted = x & 0xFFFF;
    for (int r = 1; r < 4; ++r) {
      const int bits = 4 * ((Step * r) & 3);
      const std::uint64_t row = (x >> (16 * r)) & 0xFFFF;
      shifted |= (((row >> bits) | (row << (16 - bits))) & 0xFFFF) << (16 * r);
    }
    x = shifted;
  }
}

// Column (2, 3, 1, 1): 2 (a_r + a_r+1) + a_r+1 + (a_r+2 + a_r+3). Rotating a plane right
// by 16 bits brings every byte the one of the next row.
inline void MixColumns(TAESPlanes& p) {
  std::uint64_t pair[8];
  for (int k = 0; k < 8; ++k) {
    const std::uint64_t next = std::rotr(p.Q[k], 16);
    pair[k] = p.Q[k] ^ next;
    p.Q[k] = next ^ std::rotr(pair[k], 32);
  }
  Times2(pair);
  for (int k = 0; k < 8; ++k) p.Q[k] ^= pair[k];
}

// The inverse column (14, 11, 13, 9) is (2, 3, 1, 1) times (5, 0, 4, 0), and the latter
// is a_r + 4 (a_r + a_r+2).
inline void InvMixColumns(TAESPlanes& p) {
  std::uint64_t opposite[8];
  for (int k = 0; k < 8; ++k) opposite[k] = p.Q[k] ^ std::rotr(p.Q[k], 32);
  Times2(opposite);
  Times2(opposite);
  for (int k = 0; k < 8; ++k) p.Q[k] ^= opposite[k];
  MixColumns(p);
}

// The S-box circuit of Boyar and Peralta (a top linear layer, a shared non-linear core of
// 32 AND gates, a bottom linear layer). Their x0 is the most significant bit.
inline void SubBytes(TAESPlanes& p) {
  std::uint64_t* q = p.Q;
  const std::uint64_t x0 = q[7], x1 = q[6], x2 = q[5], x3 = q[4], x4 = q[3], x5 = q[2], x6 = q[1],
                      x7 = q[0];

  const std::uint64_t y14 = x3 ^ x5, y13 = x0 ^ x6, y9 = x0 ^ x3, y8 = x0 ^ x5, t0 = x1 ^ x2;
  const std::uint64_t y1 = t0 ^ x7, y4 = y1 ^ x3, y12 = y13 ^ y14, y2 = y1 ^ x0, y5 = y1 ^ x6;
  const std::uint64_t y3 = y5 ^ y8, t1 = x4 ^ y12, y15 = t1 ^ x5, y20 = t1 ^ x1, y6 = y15 ^ x7;
  const std::uint64_t y10 = y15 ^ t0, y11 = y20 ^ y9, y7 = x7 ^ y11, y17 = y10 ^ y11;
  const std::uint64_t y19 = y10 ^ y8, y16 = t0 ^ y11, y21 = y13 ^ y16, y18 = x0 ^ y16;

  const std::uint64_t t2 = y12 & y15, t3 = y3 & y6, t4 = t3 ^ t2, t5 = y4 & x7, t6 = t5 ^ t2;
  const std::uint64_t t7 = y13 & y16, t8 = y5 & y1, t9 = t8 ^ t7, t10 = y2 & y7, t11 = t10 ^ t7;
  const std::uint64_t t12 = y9 & y11, t13 = y14 & y17, t14 = t13 ^ t12, t15 = y8 & y10;
  const std::uint64_t t16 = t15 ^ t12, t17 = t4 ^ t14, t18 = t6 ^ t16, t19 = t9 ^ t14;
  const std::uint64_t t20 = t11 ^ t16, t21 = t17 ^ y20, t22 = t18 ^ y19, t23 = t19 ^ y21;
  const std::uint64_t t24 = t20 ^ y18;

  const std::uint64_t t25 = t21 ^ t22, t26 = t21 & t23, t27 = t24 ^ t26, t28 = t25 & t27;
  const std::uint64_t t29 = t28 ^ t22, t30 = t23 ^ t24, t31 = t22 ^ t26, t32 = t31 & t30;
  const std::uint64_t t33 = t32 ^ t24, t34 = t23 ^ t33, t35 = t27 ^ t33, t36 = t24 & t35;
  const std::uint64_t t37 = t36 ^ t34, t38 = t27 ^ t36, t39 = t29 & t38, t40 = t25 ^ t39;

  const std::uint64_t t41 = t40 ^ t37, t42 = t29 ^ t33, t43 = t29 ^ t40, t44 = t33 ^ t37;
  const std::uint64_t t45 = t42 ^ t41;
  const std::uint64_t z0 = t44 & y15, z1 = t37 & y6, z2 = t33 & x7, z3 = t43 & y16;
  const std::uint64_t z4 = t40 & y1, z5 = t29 & y7, z6 = t42 & y11, z7 = t45 & y17;
  const std::uint64_t z8 = t41 & y10, z9 = t44 & y12, z10 = t37 & y3, z11 = t33 & y4;
  const std::uint64_t z12 = t43 & y13, z13 = t40 & y5, z14 = t29 & y2, z15 = t42 & y9;
  const std::uint64_t z16 = t45 & y14, z17 = t41 & y8;

  const std::uint64_t t46 = z15 ^ z16, t47 = z10 ^ z11, t48 = z5 ^ z13, t49 = z9 ^ z10;
  const std::uint64_t t50 = z2 ^ z12, t51 = z2 ^ z5, t52 = z7 ^ z8, t53 = z0 ^ z3;
  const std::uint64_t t54 = z6 ^ z7, t55 = z16 ^ z17, t56 = z12 ^ t48, t57 = t50 ^ t53;
  const std::uint64_t t58 = z4 ^ t46, t59 = z3 ^ t54, t60 = t46 ^ t57, t61 = z14 ^ t57;
  const std::uint64_t t62 = t52 ^ t58, t63 = t49 ^ t58, t64 = z4 ^ t59, t65 = t61 ^ t62;
  const std::uint64_t t66 = z1 ^ t63, t67 = t64 ^ t65;

  const std::uint64_t s3 = t53 ^ t66;
  q[7] = t59 ^ t63;
  q[6] = t64 ^ ~s3;
  q[5] = t55 ^ ~t67;
  q[4] = s3;
  q[3] = t51 ^ t66;
  q[2] = t47 ^ t65;
  q[1] = t56 ^ ~t62;
  q[0] = t48 ^ ~t60;
}

// The inverse of the S-box's affine map: add 0x63, then b_i = a_i+2 + a_i+5 + a_i+7. The
// S-box is Affine . Inverse, so Inverse = Affine^-1 . S-box, and the inverse S-box
// (Inverse . Affine^-1) is Affine^-1 . S-box . Affine^-1.
inline void InvAffine(TAESPlanes& p) {
  std::uint64_t a[8];
  for (int k = 0; k < 8; ++k) a[k] = p.Q[k] ^ (0 - std::uint64_t{(0x63u >> k) & 1});
  for (int k = 0; k < 8; ++k) p.Q[k] = a[(k + 2) & 7] ^ a[(k + 5) & 7] ^ a[(k + 7) & 7];
}

inline void InvSubBytes(TAESPlanes& p) {
  InvAffine(p);
  SubBytes(p);
  InvAffine(p);
}

}  // namespace aes_bitslice
