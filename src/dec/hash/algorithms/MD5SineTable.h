/*
 * Declares the 64 additive constants MD5Transform reads, one per step.
 */
#pragma once
#include <cstdint>

extern const std::uint32_t MD5SineTable[64];
