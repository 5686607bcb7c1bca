/*
 * Expands a key into the RC6 schedule and runs it over 16-byte blocks. SetKey stores the round
 * count with the words, and Encrypt and Decrypt find their last two words by it. Both load the
 * whole block into registers before storing, so source and dest may be the same memory.
 */
#include "dec/cipher/algorithms/RC6Core.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"
#include "platform/Exceptions.h"

namespace rc6 {
namespace {

using std::rotl;
using std::rotr;

// Rotations use the low five bits: 37 rotates by 5.
inline int Amount(std::uint32_t x) { return static_cast<int>(x & 31); }

}  // namespace

void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size, int rounds) {
  // These bounds keep the indices inside the arrays: 24 rounds fill all 52 words of S, and 256 key
  // bytes fill all of l.
  Assert(rounds >= kMinRounds && rounds <= kMaxRounds && size <= kMaxKeySize,
         "RC6 key set-up needs 16 to 24 rounds and at most 256 key bytes");
  std::uint32_t l[kMaxKeySize / 4] = {};
  if (size > 0) std::memcpy(l, key, size);  // little-endian host: bytes are the LE words
  const std::size_t c = std::max<std::size_t>(1, (size + 3) / 4);
  const std::size_t t = 2 * static_cast<std::size_t>(rounds) + 4;
  s.S[0] = 0xB7E15163;
  for (std::size_t i = 1; i < t; ++i) s.S[i] = s.S[i - 1] + 0x9E3779B9;
  std::uint32_t a = 0, b = 0;
  std::size_t i = 0, j = 0;
  // Three passes over the longer array: 20 rounds and 256 key bytes give t = 44, c = 64 and 192
  // steps.
  for (std::size_t n = 3 * std::max(c, t); n > 0; --n) {
    a = s.S[i] = rotl(s.S[i] + a + b, 3);
    b = l[j] = rotl(l[j] + a + b, Amount(a + b));
    i = i + 1 == t ? 0 : i + 1;
    j = j + 1 == c ? 0 : j + 1;
  }
  s.Rounds = static_cast<std::uint32_t>(rounds);
  WipeBuffer(l, sizeof l);
}

void Encrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t a = LoadLE32(in), b = LoadLE32(in + 4) + s.S[0];
  std::uint32_t c = LoadLE32(in + 8), d = LoadLE32(in + 12) + s.S[1];
  const std::uint32_t rounds = s.Rounds;
  for (std::uint32_t i = 1; i <= rounds; ++i) {
    // The product wraps modulo 2^32. Its top five bits depend on all of b, and the rotation by 5
    // brings them down to where Amount reads them.
    const std::uint32_t t = rotl(b * (2 * b + 1), 5);
    const std::uint32_t u = rotl(d * (2 * d + 1), 5);
    a = rotl(a ^ t, Amount(u)) + s.S[2 * i];
    c = rotl(c ^ u, Amount(t)) + s.S[2 * i + 1];
    // The registers move one place, (a, b, c, d) to (b, c, d, a), so the pair just changed drives
    // the next round.
    const std::uint32_t x = a;
    a = b;
    b = c;
    c = d;
    d = x;
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  // The two words after the round keys finish a and c: with 20 rounds the rounds use S[2] to
  // S[41], and these are S[42] and S[43].
  StoreLE32(out, a + s.S[2 * rounds + 2]);
  StoreLE32(out + 4, b);
  StoreLE32(out + 8, c + s.S[2 * rounds + 3]);
  StoreLE32(out + 12, d);
}

void Decrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  const std::uint32_t rounds = s.Rounds;
  std::uint32_t a = LoadLE32(in) - s.S[2 * rounds + 2], b = LoadLE32(in + 4);
  std::uint32_t c = LoadLE32(in + 8) - s.S[2 * rounds + 3], d = LoadLE32(in + 12);
  for (std::uint32_t i = rounds; i >= 1; --i) {
    // The registers move back first. Then b and d hold the values that encryption used in this
    // round, and t and u come out the same.
    const std::uint32_t x = d;
    d = c;
    c = b;
    b = a;
    a = x;
    const std::uint32_t t = rotl(b * (2 * b + 1), 5);
    const std::uint32_t u = rotl(d * (2 * d + 1), 5);
    c = rotr(c - s.S[2 * i + 1], Amount(t)) ^ u;
    a = rotr(a - s.S[2 * i], Amount(u)) ^ t;
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreLE32(out, a);
  StoreLE32(out + 4, b - s.S[0]);
  StoreLE32(out + 8, c);
  StoreLE32(out + 12, d - s.S[1]);
}

}  // namespace rc6
