#pragma once
// The SHA-512 round, shared by the portable and the vector-scheduled compression. Forced
// inline so that each caller compiles it for its own instruction set.

#include <bit>
#include <cstdint>

// FIPS 180-4, 4.2.3.
extern const std::uint64_t SHA512RoundConstants[80];

// The eight working variables. The callers rotate their roles instead of moving them;
// BC carries b xor c from one round to the next, where it becomes the new a xor b.
struct TSHA512Work {
  std::uint64_t v[8];
  std::uint64_t bc;
};

// One round on the roles a..h = v[(8 - R) % 8] .. with message word plus constant WK.
template <int R>
[[gnu::always_inline]] inline void SHA512Round(TSHA512Work& s, std::uint64_t wk) {
  std::uint64_t& a = s.v[(8 - R) & 7];
  const std::uint64_t b = s.v[(9 - R) & 7];
  std::uint64_t& d = s.v[(11 - R) & 7];
  const std::uint64_t e = s.v[(12 - R) & 7];
  const std::uint64_t f = s.v[(13 - R) & 7];
  const std::uint64_t g = s.v[(14 - R) & 7];
  std::uint64_t& h = s.v[(15 - R) & 7];
  const std::uint64_t s1 = std::rotr(e, 14) ^ std::rotr(e, 18) ^ std::rotr(e, 41);
  const std::uint64_t ch = g ^ (e & (f ^ g));
  // The sum that waits for s1 comes last: the chain through e stays short.
  const std::uint64_t t1 = s1 + (ch + (h + wk));
  const std::uint64_t s0 = std::rotr(a, 28) ^ std::rotr(a, 34) ^ std::rotr(a, 39);
  const std::uint64_t ab = a ^ b;
  const std::uint64_t maj = (ab & s.bc) ^ b;
  s.bc = ab;
  d += t1;
  h = t1 + s0 + maj;
}

[[gnu::always_inline]] inline void SHA512LoadWork(TSHA512Work& s, const std::uint64_t state[8]) {
  for (int i = 0; i < 8; ++i) s.v[i] = state[i];
  s.bc = state[1] ^ state[2];
}

[[gnu::always_inline]] inline void SHA512AddWork(std::uint64_t state[8], const TSHA512Work& s) {
  for (int i = 0; i < 8; ++i) state[i] += s.v[i];
}
