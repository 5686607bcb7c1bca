#pragma once
// Galois/Counter Mode's pass over whole blocks in one: AES counter mode with VAES, four
// blocks to a ZMM register and sixteen in flight, its AES rounds interleaved with the GHASH
// of the ciphertext (DECGHashWideCore.h). x86-64 only.

#include <cstddef>
#include <cstdint>

#include "dec/cipher/algorithms/AES.h"

// The CPU has VAES on AVX-512 and Engine made the schedule in the byte order this pass reads
// (the AES-NI engine's). The GHASH key must come from the wide path as well.
bool AESGCMVaesAvailable(const TAESEngine& engine);

// Encrypts (or decrypts) Blocks whole blocks of In into Out, which may be In: block i is
// XORed with E(Counter + i + 1), where only the last four bytes of Counter count, big-endian
// and wrapping; Counter is left at the last value used. The ciphertext is absorbed into
// State (GCM byte order) under WidePowers (GHashWideSetKey's layout).
void AESGCMVaesCrypt(const std::uint8_t* schedule, int rounds, const std::uint64_t* widePowers,
                     std::uint8_t counter[16], std::uint8_t state[16], const std::uint8_t* in,
                     std::uint8_t* out, std::size_t blocks, bool encrypt);
