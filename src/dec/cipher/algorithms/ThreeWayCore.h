#pragma once
// 3-Way (Daemen, 1993): 96-bit block of three 32-bit words, least significant byte first.
// The publication defines words only; the library reads bytes as its other ciphers do.

#include <cstddef>
#include <cstdint>

namespace threeway {

inline constexpr std::size_t kBlockSize = 12;
inline constexpr std::size_t kKeySize = 12;

// The schedule sits at any byte offset of the cipher's buffer, so it is read through
// copies: three encryption key words, then the three words of the decryption key.
inline constexpr std::size_t kScheduleSize = 24;

// A key shorter than 12 bytes is followed by zero bytes.
void SetKey(void* schedule, const std::uint8_t* key, std::size_t size);
void Encrypt(const void* schedule, const void* source, void* dest);
void Decrypt(const void* schedule, const void* source, void* dest);

}  // namespace threeway
