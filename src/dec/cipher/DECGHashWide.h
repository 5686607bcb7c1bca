#pragma once
// The VPCLMULQDQ path of GHASH (x86-64 only; callers check GHashWideAvailable first).

#include <cstddef>
#include <cstdint>

// Number of 64-bit words GHashWideSetKey writes.
constexpr std::size_t GHashWideKeyWords = 32;

// AVX-512 (F, VL, BW) with VPCLMULQDQ, and portable paths not forced.
bool GHashWideAvailable();
// Fills Key with H^16 .. H^1 in the multiplier's form.
void GHashWideSetKey(const std::uint8_t h[16], std::uint64_t* key);
void GHashWideAbsorb(const std::uint64_t* key, std::uint8_t state[16], const std::uint8_t* data,
                     std::size_t blocks);
