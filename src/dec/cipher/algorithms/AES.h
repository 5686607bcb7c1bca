#pragma once
// The AES block primitive (FIPS 197) for 128-, 192- and 256-bit keys, with an AES-NI
// engine and a portable engine over one key-schedule layout. The schedule occupies
// AESScheduleSize bytes: the 15 encryption round keys (bytes in FIPS order), then the 15
// round keys of the equivalent inverse cipher; a shorter key leaves the tail unused.

#include <cstddef>
#include <cstdint>

constexpr std::size_t AESScheduleSize = 480;

// Block functions that work on a schedule made by AESExpandKey with the same engine.
// Blocks are independent (ECB); the AES-NI engine keeps eight of them in flight.
struct TAESEngine {
  void (*EncryptBlocks)(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t blocks);
  void (*DecryptBlocks)(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t blocks);
  // Chained encryption of dependent blocks: C_i = E(M_i XOR F), after which F = C_i
  // (CBC) or, with Accumulate, F = F XOR C_i. F is Feedback, updated in place.
  void (*EncryptChain)(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                       const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                       bool accumulate);
  // Its inverse, which runs eight blocks wide: M_i = D(C_i) XOR F, then F = C_i or, with
  // Accumulate, F = F XOR C_i. In and Out may be the same memory.
  void (*DecryptChain)(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                       const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                       bool accumulate);
  // SubWord of the key expansion (the S-box on each byte), on a little-endian word.
  std::uint32_t (*SubWord)(std::uint32_t word);
  // InvMixColumns of one round key, in place.
  void (*InvMixRoundKey)(std::uint8_t* roundKey);
};

// AES-NI when the CPU has it and portable paths are not forced, else the portable engine.
const TAESEngine& AESSelectEngine();

// Expands a key of exactly 16, 24 or 32 bytes into Schedule; returns the rounds (10, 12
// or 14).
int AESExpandKey(const TAESEngine& engine, const std::uint8_t* key, std::size_t keySize,
                 std::uint8_t* schedule);
