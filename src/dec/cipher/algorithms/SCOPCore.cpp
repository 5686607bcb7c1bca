/*
 * Stretches the key into 48 seed bytes, runs a polynomial generator over them to fill the 384-word
 * table, then uses that table as an additive key stream over whole 32-bit words. SetKey has to run
 * before Encrypt or Decrypt, which share one loop and differ only in adding or subtracting the
 * stream. That loop rewrites table words and indices as it goes, so both sides must start from the
 * same keyed state and process the same number of words.
 */
#include "dec/cipher/algorithms/SCOPCore.h"

#include <cstring>

#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace scop {
namespace {

// The generator: eight coefficient words C followed by four state words V, twelve words in
// all (the DEC52 coefficients reach past C into V).
struct Generator {
  std::uint32_t W[12];
  Variant variant;

  static std::uint32_t B(std::uint32_t w, int i) { return (w >> (8 * i)) & 0xFF; }

  // b0*x^4 + b1*x^3 + b2*x^2 + b3*x + 1 modulo 2^32, the bytes taken from four words.
  static std::uint32_t Poly(std::uint32_t x, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2,
                            std::uint32_t w3) {
    return (((B(w0, 0) * x + B(w1, 1)) * x + B(w2, 2)) * x + B(w3, 3)) * x + 1;
  }

  void Step(std::uint32_t (&out)[4]) {
    std::uint32_t a[4], d[4];
    const std::uint32_t* v = W + 8;
    for (int i = 0; i < 4; ++i) {
      const int k = 2 * i;
      const std::uint32_t x = v[i] >> 16, y = v[i] & 0xFFFF;
      a[i] = Poly(x, W[k], W[k], W[k], W[k]);
      // For i = 3 the DEC52 form takes its bytes from W[7], W[8], W[9] and W[10], the last three
      // being state words.
      d[i] = variant == Variant::Current ? Poly(y, W[k + 1], W[k + 1], W[k + 1], W[k + 1])
                                         : Poly(y, W[k + 1], W[k + 2], W[k + 3], W[k + 4]);
      out[i] = (a[i] << 16) | (d[i] & 0xFFFF);
    }
    // The state is replaced only after all four cells are computed, because the loop above still
    // reads it. The low halves went to the output; the high halves stay here, with d moved on by
    // one cell.
    for (int i = 0; i < 4; ++i) W[8 + i] = (d[(i + 3) % 4] & 0xFFFF0000u) | (a[i] >> 16);
  }
};

}  // namespace

void SetKey(State& s, const std::uint8_t* key, std::size_t size, Variant variant) {
  static const std::uint8_t kZero = 0;
  // The expansion below needs at least one key byte: with size 0 it would add seed[i] to itself
  // and its neighbour and read past the end at i = 47.
  if (size == 0) {
    key = &kZero;
    size = 1;
  }
  std::uint8_t seed[48] = {};
  // The copy is unchecked, so size must not exceed 48.
  std::memcpy(seed, key, size);
  // Each new byte is the sum of two neighbours one key length back: key 1, 2, 3 continues 3, 5, 6.
  for (std::size_t i = size; i < 48; ++i)
    seed[i] = static_cast<std::uint8_t>(seed[i - size] + seed[i - size + 1]);
  std::uint8_t counter = 1;
  // Only the 32 coefficient bytes are kept from being zero; the state bytes may stay zero.
  for (int i = 0; i < 32; ++i)
    if (seed[i] == 0) seed[i] = counter++;

  Generator g{{}, variant};
  for (int i = 0; i < 12; ++i) g.W[i] = LoadLE32(seed + 4 * i);
  std::uint32_t out[4];
  for (int i = 0; i < 8; ++i) g.Step(out);
  std::uint32_t* t = s.T;
  // Twelve groups of eight steps give 12 * 8 * 4 = 384 words; the extra step after each group is
  // discarded.
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 8; ++j, t += 4) {
      g.Step(out);
      std::memcpy(t, out, sizeof out);
    }
    g.Step(out);
  }
  g.Step(out);
  const std::uint32_t w = out[3];
  // In the current variant the index is 0 to 127, a part of the table that Crypt reads but does
  // not write.
  s.T[(w & 0x7F) + (variant == Variant::Current ? 0 : 3)] |= 1;
  s.I = static_cast<std::int32_t>(w >> 24);
  s.J = static_cast<std::int32_t>((w >> 16) & 0xFF);
  s.K = static_cast<std::int32_t>((w >> 8) & 0xFF);
  WipeBuffer(seed, sizeof seed);
  WipeBuffer(&g, sizeof g);
  WipeBuffer(out, sizeof out);
}

namespace {

// One pass over the words; the key stream advances the same way in both directions.
template <bool Encrypting>
void Crypt(State& s, const void* source, void* dest, std::size_t size) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  auto* out = static_cast<std::uint8_t*>(dest);
  std::uint32_t* t1 = s.T;
  std::uint32_t* t2 = s.T + 128;
  std::uint32_t i = static_cast<std::uint32_t>(s.I) & 0xFF,
                j = static_cast<std::uint32_t>(s.J) & 0xFF;
  // K is not masked, since after the first word it carries a full 32-bit table value.
  std::uint32_t k = static_cast<std::uint32_t>(s.K);
  for (std::size_t n = size / 4; n > 0; --n, in += 4, out += 4) {
    const std::uint32_t x = (k + j) & 0xFF;
    const std::uint32_t t = t2[x];
    const std::uint32_t p = LoadLE32(in);
    // Both table words must be read before t2[x] is overwritten below, as x equals j whenever the
    // low byte of k is zero.
    StoreLE32(out, Encrypting ? t2[j] + p + t : p - t2[j] - t);
    const std::uint32_t e = t + t1[i];
    t2[x] = e;
    j = (j + k + t) & 0xFF;
    i = (i + 1) & 0xFF;
    k = e;
  }
  // Saving the indices lets the next call continue the same key stream.
  s.I = static_cast<std::int32_t>(i);
  s.J = static_cast<std::int32_t>(j);
  s.K = static_cast<std::int32_t>(k);
}

}  // namespace

void Encrypt(State& s, const void* source, void* dest, std::size_t size) {
  Crypt<true>(s, source, dest, size);
}
void Decrypt(State& s, const void* source, void* dest, std::size_t size) {
  Crypt<false>(s, source, dest, size);
}

}  // namespace scop
