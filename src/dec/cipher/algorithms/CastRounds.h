/*
 * Computes the keyed round functions F1, F2 and F3, which combine data with km by addition, XOR or
 * subtraction, rotate by kr and pass the result to Mix. Mix looks up one S-box per byte, top byte
 * first, and joins the four words in an order set by type.
 */
#pragma once
// The three round functions shared by CAST-128 and CAST-256 (RFC 2144, RFC 2612).

#include <bit>
#include <cstdint>

#include "dec/cipher/algorithms/CastSBoxes.h"

namespace cast {

inline std::uint32_t Mix(std::uint32_t i, int type) {
  const std::uint32_t a = kCastSBox[0][i >> 24], b = kCastSBox[1][(i >> 16) & 0xFF];
  const std::uint32_t c = kCastSBox[2][(i >> 8) & 0xFF], d = kCastSBox[3][i & 0xFF];
  switch (type) {
    case 1:
      return ((a ^ b) - c) + d;
    case 2:
      return ((a - b) + c) ^ d;
    default:
      return ((a + b) ^ c) - d;
  }
}
// std::rotl takes the count modulo 32, so kr needs no masking here.
inline std::uint32_t F1(std::uint32_t d, std::uint32_t km, unsigned kr) {
  return Mix(std::rotl(km + d, static_cast<int>(kr)), 1);
}
inline std::uint32_t F2(std::uint32_t d, std::uint32_t km, unsigned kr) {
  return Mix(std::rotl(km ^ d, static_cast<int>(kr)), 2);
}
inline std::uint32_t F3(std::uint32_t d, std::uint32_t km, unsigned kr) {
  return Mix(std::rotl(km - d, static_cast<int>(kr)), 3);
}

}  // namespace cast
