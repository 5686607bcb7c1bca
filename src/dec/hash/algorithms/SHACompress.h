#pragma once
// The compression functions of SHA-0/1 and SHA-2 over whole 64- or 128-byte blocks, in a
// portable form and, where the processor has the SHA extensions, a SHA-NI form.

#include <cstddef>
#include <cstdint>

// SHA-1 when Rotate, SHA-0 otherwise (the one-bit rotation of the message schedule).
void SHA1CompressPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count,
                          bool rotate);
void SHA1CompressShaNi(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);

void SHA256CompressPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);
void SHA256CompressShaNi(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);
// The SHA-NI form when UseShaNi, else the portable one.
void SHA256Compress(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count,
                    bool useShaNi);

void SHA512CompressPortable(std::uint64_t state[8], const std::uint8_t* blocks, std::size_t count);
// The message schedule runs in AVX-512VL vectors beside the scalar rounds (needs BMI2 too).
void SHA512CompressAvx512(std::uint64_t state[8], const std::uint8_t* blocks, std::size_t count);

// The round constants (FIPS 180-4, 4.2.2 and 4.2.3), shared by all forms.
extern const std::uint32_t SHA256RoundConstants[64];
extern const std::uint32_t SHA256InitialState[8];  // FIPS 180-4, 5.3.3
extern const std::uint64_t SHA512RoundConstants[80];
