#pragma once
// The CAST S-boxes: S1 to S8 of CAST-128, of which CAST-256 uses S1 to S4.

#include <cstdint>

extern const std::uint32_t kCastSBox[8][256];
