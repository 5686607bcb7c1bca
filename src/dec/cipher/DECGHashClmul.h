#pragma once
// The PCLMULQDQ path of GHASH (x86-64 only; callers check CpuFeatures().PCLMULQDQ first).

#include <cstddef>
#include <cstdint>

// Number of 64-bit words GHashClmulSetKey writes.
constexpr std::size_t GHashClmulKeyWords = 12;

// Fills Key (16-byte aligned) with H, H^2, H^3, H^4 in the multiplier's form.
void GHashClmulSetKey(const std::uint8_t h[16], std::uint64_t* key);
void GHashClmulAbsorb(const std::uint64_t* key, std::uint8_t state[16], const std::uint8_t* data,
                      std::size_t blocks);
