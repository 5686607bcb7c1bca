/*
 * Expands 8-byte keys into DES schedules and runs one or three DES passes over a block.
 * DESMakeSchedule arranges each round key to suit the table lookups in Feistel, and the direction
 * lies only in the order of the round keys, so the same Rounds code encrypts and decrypts. The
 * permutations also leave the halves rotated by one bit, which Feistel relies on; these pieces
 * have to be changed together.
 */
#include "dec/cipher/algorithms/DESCore.h"

#include <bit>

#include "platform/ByteOrder.h"

namespace dec_algo {

namespace {

// FIPS 46-3 key tables, zero-based bit numbers (bit 0 is the most significant key bit).
constexpr std::uint8_t kPC1[56] = {56, 48, 40, 32, 24, 16, 8,  0,  57, 49, 41, 33, 25, 17,
                                   9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43, 35,
                                   62, 54, 46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21,
                                   13, 5,  60, 52, 44, 36, 28, 20, 12, 4,  27, 19, 11, 3};
// The first 24 entries are below 28 and the last 24 are not, so each half of the round key draws
// on one rotated key half.
constexpr std::uint8_t kPC2[48] = {13, 16, 10, 23, 0,  4,  2,  27, 14, 5,  20, 9,  22, 18, 11, 3,
                                   25, 7,  15, 6,  26, 19, 12, 1,  40, 51, 30, 36, 46, 54, 29, 39,
                                   50, 44, 32, 47, 43, 48, 38, 55, 33, 52, 45, 41, 49, 35, 28, 31};
// Total left rotations of the two 28-bit halves before each round.
constexpr std::uint8_t kRotations[16] = {1, 2, 4, 6, 8, 10, 12, 14, 15, 17, 19, 21, 23, 25, 27, 28};

// Each shift, mask and XOR group exchanges bit groups between the halves without a temporary copy.
// The closing one-bit rotations line up the six-bit S-box inputs for Feistel.
inline void InitialPermutation(std::uint32_t& left, std::uint32_t& right) {
  std::uint32_t work = ((left >> 4) ^ right) & 0x0f0f0f0f;
  right ^= work;
  left ^= work << 4;
  work = ((left >> 16) ^ right) & 0x0000ffff;
  right ^= work;
  left ^= work << 16;
  work = ((right >> 2) ^ left) & 0x33333333;
  left ^= work;
  right ^= work << 2;
  work = ((right >> 8) ^ left) & 0x00ff00ff;
  left ^= work;
  right ^= work << 8;
  right = std::rotl(right, 1);
  work = (left ^ right) & 0xaaaaaaaa;
  left ^= work;
  right ^= work;
  left = std::rotl(left, 1);
}

// Undoes InitialPermutation step by step in reverse, but with left and right in each other's
// roles. This accounts for the half exchange that Rounds leaves out, and is why callers store
// right first.
inline void FinalPermutation(std::uint32_t& left, std::uint32_t& right) {
  right = std::rotr(right, 1);
  std::uint32_t work = (left ^ right) & 0xaaaaaaaa;
  left ^= work;
  right ^= work;
  left = std::rotr(left, 1);
  work = ((left >> 8) ^ right) & 0x00ff00ff;
  right ^= work;
  left ^= work << 8;
  work = ((left >> 2) ^ right) & 0x33333333;
  right ^= work;
  left ^= work << 2;
  work = ((right >> 16) ^ left) & 0x0000ffff;
  left ^= work;
  right ^= work << 16;
  work = ((right >> 4) ^ left) & 0x0f0f0f0f;
  left ^= work;
  right ^= work << 4;
}

// The half rotated by four bits feeds tables 0, 2, 4 and 6, the unrotated half tables 1, 3, 5 and
// 7. Joining by OR relies on the tables setting separate output bits.
inline std::uint32_t Feistel(std::uint32_t half, const std::uint32_t* subkey) {
  std::uint32_t work = std::rotr(half, 4) ^ subkey[0];
  std::uint32_t f = kDESSPBox[6][work & 0x3f] | kDESSPBox[4][(work >> 8) & 0x3f] |
                    kDESSPBox[2][(work >> 16) & 0x3f] | kDESSPBox[0][(work >> 24) & 0x3f];
  work = half ^ subkey[1];
  f |= kDESSPBox[7][work & 0x3f] | kDESSPBox[5][(work >> 8) & 0x3f] |
       kDESSPBox[3][(work >> 16) & 0x3f] | kDESSPBox[1][(work >> 24) & 0x3f];
  return f;
}

// Sixteen rounds on permuted halves, without the final exchange of the halves: a following
// pass takes them with their roles exchanged.
inline void Rounds(const DESKeySchedule& schedule, std::uint32_t& left, std::uint32_t& right) {
  const std::uint32_t* k = schedule.Words;
  for (int round = 0; round < 8; ++round, k += 4) {
    left ^= Feistel(right, k);
    right ^= Feistel(left, k + 2);
  }
}

}  // namespace

void DESMakeSchedule(const std::uint8_t* key, bool forDecryption, DESKeySchedule& schedule) {
  std::uint8_t pc1m[56];
  // Entry 56, for example, selects byte 7 and shift 7, the top bit of the last key byte.
  for (int j = 0; j < 56; ++j) pc1m[j] = (key[kPC1[j] >> 3] >> (7 - (kPC1[j] & 7))) & 1;
  for (int i = 0; i < 16; ++i) {
    std::uint8_t pcr[56];
    for (int j = 0; j < 56; ++j) {
      // Each 28-bit half wraps within itself: with a rotation of 1, position 27 takes bit 0 and
      // position 55 takes bit 28. The rotations are totals, so every round starts again from pc1m.
      const int limit = j < 28 ? 28 : 56;
      const int l = j + kRotations[i];
      pcr[j] = pc1m[l < limit ? l : l - 28];
    }
    // The two 24-bit halves of the round key, six bits per S-box.
    std::uint32_t raw0 = 0, raw1 = 0;
    for (int j = 0; j < 24; ++j) {
      raw0 |= static_cast<std::uint32_t>(pcr[kPC2[j]]) << (23 - j);
      raw1 |= static_cast<std::uint32_t>(pcr[kPC2[j + 24]]) << (23 - j);
    }
    // Rearranged so the round function can index the S-boxes of odd and even numbers
    // with one rotation of the data half.
    const int slot = forDecryption ? 15 - i : i;
    // Bits 23 to 18 of raw0 move to bits 29 to 24, where Feistel looks for the index into table 0.
    // This word serves the even-numbered tables, the next one the odd-numbered.
    schedule.Words[2 * slot] = ((raw0 & 0x00fc0000) << 6) | ((raw0 & 0x00000fc0) << 10) |
                               ((raw1 & 0x00fc0000) >> 10) | ((raw1 & 0x00000fc0) >> 6);
    schedule.Words[2 * slot + 1] = ((raw0 & 0x0003f000) << 12) | ((raw0 & 0x0000003f) << 16) |
                                   ((raw1 & 0x0003f000) >> 4) | (raw1 & 0x0000003f);
  }
}

// Both halves are loaded before anything is stored, which is what allows in and out to be the same
// block.
void DESProcessBlock(const DESKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t left = LoadBE32(in), right = LoadBE32(in + 4);
  InitialPermutation(left, right);
  Rounds(schedule, left, right);
  FinalPermutation(left, right);
  StoreBE32(out, right);
  StoreBE32(out + 4, left);
}

void DESProcessBlock3(const DESKeySchedule& first, const DESKeySchedule& second,
                      const DESKeySchedule& third, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t left = LoadBE32(in), right = LoadBE32(in + 4);
  InitialPermutation(left, right);
  Rounds(first, left, right);
  // The halves are passed in exchanged order because the previous Rounds call left them
  // unexchanged. The final and initial permutations between passes would cancel, so they are
  // omitted.
  Rounds(second, right, left);
  Rounds(third, left, right);
  FinalPermutation(left, right);
  StoreBE32(out, right);
  StoreBE32(out + 4, left);
}

}  // namespace dec_algo
