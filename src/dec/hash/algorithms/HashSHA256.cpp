/*
 * Supplies SHA-256 and SHA-224 on top of THash_SHA0, which provides the SHA-NI flag, the
 * big-endian length and the final byte swap. Each InitState runs its parent's first and then
 * replaces the starting words. Blocks go through SHA256Compress, which works on the first eight
 * words of FDigest.
 */
#include "dec/hash/algorithms/HashSHA256.h"

#include "dec/hash/algorithms/SHA2Rounds.h"
#include "dec/hash/algorithms/SHACompress.h"

DEC_DEFINE_HASH_CLASS(THash_SHA256, THash_SHA0);
DEC_DEFINE_HASH_CLASS(THash_SHA224, THash_SHA256);

// FIPS 180-4, 4.2.2.
const std::uint32_t SHA256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

const std::uint32_t SHA256InitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

void SHA256CompressPortable(std::uint32_t state[8], const std::uint8_t* p, std::size_t count) {
  SHA2CompressPortable<std::uint32_t>(state, p, count);
}

// The caller vouches for useShaNi; the processor is not checked here.
void SHA256Compress(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count,
                    bool useShaNi) {
  if (useShaNi)
    SHA256CompressShaNi(state, blocks, count);
  else
    SHA256CompressPortable(state, blocks, count);
}

void THash_SHA256::InitState() {
  // Needed for FUseShaNi; the starting words it loads are overwritten next.
  THash_SHA0::InitState();
  for (int i = 0; i < 8; ++i) FDigest[i] = SHA256InitialState[i];
}

void THash_SHA224::InitState() {
  THash_SHA256::InitState();
  static constexpr std::uint32_t kInitial[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                                0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
  // All eight words take part in chaining, though the 28-byte digest leaves out the last one.
  for (int i = 0; i < 8; ++i) FDigest[i] = kInitial[i];
}

// Both transform overrides are needed, since the inherited ones would run the SHA-0 compression on
// this state.
void THash_SHA256::TransformBlock(const std::uint8_t* block) { TransformBlocks(block, 1); }

void THash_SHA256::TransformBlocks(const std::uint8_t* blocks, std::size_t count) {
  SHA256Compress(FDigest, blocks, count, FUseShaNi);
}
