#include "dec/cipher/algorithms/MarsCore.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace mars {
namespace {

using std::rotl;
using std::rotr;

inline std::uint32_t S0(std::uint32_t x) { return kMarsSBox[x & 0xFF]; }
inline std::uint32_t S1(std::uint32_t x) { return kMarsSBox[256 + (x & 0xFF)]; }

// The mask of bits of w that lie inside a run of at least ten equal bits, leaving out the
// run's two end bits and the word's bits 0, 1 and 31.
std::uint32_t RunMask(std::uint32_t w) {
  std::uint32_t mask = 0;
  int start = 0;
  for (int i = 1; i <= 32; ++i) {
    if (i < 32 && ((w >> i) & 1) == ((w >> start) & 1)) continue;
    if (i - start >= 10) {
      for (int b = start + 1; b < i - 1; ++b) mask |= 1u << b;
    }
    start = i;
  }
  return mask & 0x7FFFFFFCu;
}

// The E-function of the keyed core: returns the three outputs (L, M, R).
struct EOut {
  std::uint32_t l, m, r;
};
inline EOut E(std::uint32_t in, std::uint32_t k1, std::uint32_t k2) {
  std::uint32_t m = in + k1;
  std::uint32_t r = rotl(rotl(in, 13) * k2, 5);
  std::uint32_t l = kMarsSBox[m & 0x1FF];
  m = rotl(m, static_cast<int>(r & 31));
  l ^= r;
  r = rotl(r, 5);
  l ^= r;
  l = rotl(l, static_cast<int>(r & 31));
  return {l, m, r};
}

}  // namespace

void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size) {
  const std::size_t n = std::max<std::size_t>(4, (size + 3) / 4);
  std::uint8_t padded[kMaxKeySize] = {};
  if (size > 0) std::memcpy(padded, key, size);
  std::uint32_t t[15] = {};
  for (std::size_t i = 0; i < n; ++i) t[i] = LoadLE32(padded + 4 * i);
  t[n] = static_cast<std::uint32_t>(n);
  for (std::uint32_t j = 0; j < 4; ++j) {
    for (int i = 0; i < 15; ++i)
      t[i] ^= rotl(t[(i + 8) % 15] ^ t[(i + 13) % 15], 3) ^ (4 * static_cast<std::uint32_t>(i) + j);
    for (int pass = 0; pass < 4; ++pass)
      for (int i = 0; i < 15; ++i) t[i] = rotl(t[i] + kMarsSBox[t[(i + 14) % 15] & 0x1FF], 9);
    for (int i = 0; i < 10; ++i) s.K[10 * j + i] = t[(4 * i) % 15];
  }
  // The multiplication keys get their low bits set and long runs of equal bits broken.
  for (int i = 5; i <= 35; i += 2) {
    const std::uint32_t j = s.K[i] & 3;
    const std::uint32_t w = s.K[i] | 3;
    const std::uint32_t p = rotl(kMarsSBox[265 + j], static_cast<int>(s.K[i - 1] & 31));
    s.K[i] = w ^ (p & RunMask(w));
  }
  WipeBuffer(padded, sizeof padded);
  WipeBuffer(t, sizeof t);
}

void Encrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t a = LoadLE32(in) + s.K[0], b = LoadLE32(in + 4) + s.K[1];
  std::uint32_t c = LoadLE32(in + 8) + s.K[2], d = LoadLE32(in + 12) + s.K[3];
  // Forward mixing; the word roles rotate (a, b, c, d) <- (b, c, d, a) after each step.
  for (int i = 0; i < 8; ++i) {
    b = (b ^ S0(a)) + S1(a >> 8);
    c += S0(a >> 16);
    d ^= S1(a >> 24);
    a = rotr(a, 24);
    if (i == 0 || i == 4) a += d;
    if (i == 1 || i == 5) a += b;
    const std::uint32_t t = a;
    a = b;
    b = c;
    c = d;
    d = t;
  }
  // The keyed core.
  for (int i = 0; i < 16; ++i) {
    const EOut e = E(a, s.K[2 * i + 4], s.K[2 * i + 5]);
    a = rotl(a, 13);
    c += e.m;
    if (i < 8) {
      b += e.l;
      d ^= e.r;
    } else {
      d += e.l;
      b ^= e.r;
    }
    const std::uint32_t t = a;
    a = b;
    b = c;
    c = d;
    d = t;
  }
  // Backward mixing.
  for (int i = 0; i < 8; ++i) {
    if (i == 2 || i == 6) a -= d;
    if (i == 3 || i == 7) a -= b;
    b ^= S1(a);
    c -= S0(a >> 24);
    d = (d - S1(a >> 16)) ^ S0(a >> 8);
    a = rotl(a, 24);
    const std::uint32_t t = a;
    a = b;
    b = c;
    c = d;
    d = t;
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreLE32(out, a - s.K[36]);
  StoreLE32(out + 4, b - s.K[37]);
  StoreLE32(out + 8, c - s.K[38]);
  StoreLE32(out + 12, d - s.K[39]);
}

void Decrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t a = LoadLE32(in) + s.K[36], b = LoadLE32(in + 4) + s.K[37];
  std::uint32_t c = LoadLE32(in + 8) + s.K[38], d = LoadLE32(in + 12) + s.K[39];
  // Each step below undoes one step of Encrypt, last step first; the word roles rotate
  // back (a, b, c, d) <- (d, a, b, c) before it.
  for (int i = 7; i >= 0; --i) {
    const std::uint32_t t = d;
    d = c;
    c = b;
    b = a;
    a = t;
    a = rotr(a, 24);
    d = (d ^ S0(a >> 8)) + S1(a >> 16);
    c += S0(a >> 24);
    b ^= S1(a);
    if (i == 3 || i == 7) a += b;
    if (i == 2 || i == 6) a += d;
  }
  for (int i = 15; i >= 0; --i) {
    const std::uint32_t t = d;
    d = c;
    c = b;
    b = a;
    a = t;
    a = rotr(a, 13);
    const EOut e = E(a, s.K[2 * i + 4], s.K[2 * i + 5]);
    c -= e.m;
    if (i < 8) {
      b -= e.l;
      d ^= e.r;
    } else {
      d -= e.l;
      b ^= e.r;
    }
  }
  for (int i = 7; i >= 0; --i) {
    const std::uint32_t t = d;
    d = c;
    c = b;
    b = a;
    a = t;
    if (i == 1 || i == 5) a -= b;
    if (i == 0 || i == 4) a -= d;
    a = rotl(a, 24);
    d ^= S1(a >> 24);
    c -= S0(a >> 16);
    b = (b - S1(a >> 8)) ^ S0(a);
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreLE32(out, a - s.K[0]);
  StoreLE32(out + 4, b - s.K[1]);
  StoreLE32(out + 8, c - s.K[2]);
  StoreLE32(out + 12, d - s.K[3]);
}

}  // namespace mars
