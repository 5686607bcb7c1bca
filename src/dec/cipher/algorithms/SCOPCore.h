#pragma once
// SCOP, the library's word stream cipher: a key-seeded polynomial generator fills a table
// of 384 words, which then drives an additive key stream over 32-bit words (least
// significant byte first).

#include <cstddef>
#include <cstdint>

namespace scop {

inline constexpr std::size_t kMaxKeySize = 48;

struct State {
  std::int32_t I, J, K;
  std::uint32_t T[384];
};

enum class Variant { Current, DEC52 };

// Keys of up to 48 bytes (an empty key acts as one zero byte). The DEC52 variant reproduces
// an earlier release: its generator mixes state words into the coefficients, and it sets
// the lowest bit of another table word.
void SetKey(State& s, const std::uint8_t* key, std::size_t size, Variant variant);
// Size div 4 words; a shorter remainder is left untouched.
void Encrypt(State& s, const void* source, void* dest, std::size_t size);
void Decrypt(State& s, const void* source, void* dest, std::size_t size);

}  // namespace scop
