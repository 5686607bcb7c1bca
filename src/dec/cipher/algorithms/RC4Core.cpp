/*
 * Shuffles a byte permutation by the key in SetKey, which Crypt then walks to make the key stream.
 * The indices are written back after each call, so the next call goes on at the following byte.
 */
#include "dec/cipher/algorithms/RC4Core.h"

#include <utility>

namespace rc4 {

void SetKey(State& s, const std::uint8_t* key, std::size_t size) {
  for (int i = 0; i < 256; ++i) s.S[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  std::size_t pos = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + s.S[i] + (size > 0 ? key[pos] : 0));
    // With size 0 this holds at once, so pos stays 0 and key is not read.
    if (++pos >= size) pos = 0;
    std::swap(s.S[i], s.S[j]);
  }
  s.I = 0;
  s.J = 0;
}

void Crypt(State& s, const void* source, void* dest, std::size_t size) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  auto* out = static_cast<std::uint8_t*>(dest);
  std::uint8_t i = s.I, j = s.J;
  for (std::size_t n = 0; n < size; ++n) {
    i = static_cast<std::uint8_t>(i + 1);
    const std::uint8_t si = s.S[i];
    j = static_cast<std::uint8_t>(j + si);
    const std::uint8_t sj = s.S[j];
    s.S[i] = sj;
    s.S[j] = si;
    out[n] = in[n] ^ s.S[static_cast<std::uint8_t>(si + sj)];
  }
  s.I = i;
  s.J = j;
}

}  // namespace rc4
