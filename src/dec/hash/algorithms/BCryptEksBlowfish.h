#pragma once
// The expensive key schedule of bcrypt (Provos, Mazieres 1999) over Blowfish's state, and
// the encryption of its magic text.

#include <cstddef>
#include <cstdint>

#include "dec/cipher/algorithms/BlowfishCore.h"

// Blowfish's initial P-array and S-boxes, then ExpandKey(salt, key) and 2^Cost rounds of
// ExpandKey(0, key), ExpandKey(0, salt). Salt is 16 bytes; the key is used cyclically.
void EksBlowfishSetup(blowfish::Schedule& s, std::uint32_t cost, const std::uint8_t salt[16],
                      const std::uint8_t* key, std::size_t keySize);
// Encrypts "OrpheanBeholderScryDoubt" 64 times as three blocks; writes its 24 bytes.
void BCryptEncryptMagic(const blowfish::Schedule& s, std::uint8_t out[24]);
