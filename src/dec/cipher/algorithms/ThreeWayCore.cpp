/*
 * Encrypts and decrypts 12-byte blocks with one shared round function. SetKey stores the key and a
 * transformed copy of it, and Encrypt and Decrypt each pass their own copy and start constant to
 * Rounds. Decrypt also reverses the block's bits before and after, which turns the forward rounds
 * into their inverse.
 */
#include "dec/cipher/algorithms/ThreeWayCore.h"

#include <bit>
#include <cstring>

#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace threeway {
namespace {

constexpr int kRounds = 11;
constexpr std::uint32_t kEncryptStart = 0x0B0B;  // first round constant of each direction
constexpr std::uint32_t kDecryptStart = 0xB1B1;

struct Words {
  std::uint32_t a0, a1, a2;
};

// The linear diffusion step, as Daemen's reference states it.
void Theta(Words& a) {
  // The old words are saved first, since each new word depends on all three.
  const std::uint32_t x0 = a.a0, x1 = a.a1, x2 = a.a2;
  a.a0 = x0 ^ (x0 >> 16) ^ (x1 << 16) ^ (x1 >> 16) ^ (x2 << 16) ^ (x1 >> 24) ^ (x2 << 8) ^
         (x2 >> 8) ^ (x0 << 24) ^ (x2 >> 16) ^ (x0 << 16) ^ (x2 >> 24) ^ (x0 << 8);
  a.a1 = x1 ^ (x1 >> 16) ^ (x2 << 16) ^ (x2 >> 16) ^ (x0 << 16) ^ (x2 >> 24) ^ (x0 << 8) ^
         (x0 >> 8) ^ (x1 << 24) ^ (x0 >> 16) ^ (x1 << 16) ^ (x0 >> 24) ^ (x1 << 8);
  a.a2 = x2 ^ (x2 >> 16) ^ (x0 << 16) ^ (x0 >> 16) ^ (x1 << 16) ^ (x0 >> 24) ^ (x1 << 8) ^
         (x1 >> 8) ^ (x2 << 24) ^ (x1 >> 16) ^ (x2 << 16) ^ (x1 >> 24) ^ (x2 << 8);
}

// Reverses the order of all 96 bits.
void Mu(Words& a) {
  // Applying Mu twice gives back the input, so Decrypt can use it on both sides of the rounds.
  const std::uint32_t x0 = a.a0;
  a.a0 = ReverseBits(a.a2);
  a.a1 = ReverseBits(a.a1);
  a.a2 = ReverseBits(x0);
}

void Rho(Words& a) {
  Theta(a);
  a.a0 = std::rotr(a.a0, 10);  // pi_1
  a.a2 = std::rotl(a.a2, 1);
  // The only nonlinear step. g is built from the unchanged words, so the three results do not feed
  // each other.
  const Words g{a.a0 ^ (a.a1 | ~a.a2), a.a1 ^ (a.a2 | ~a.a0), a.a2 ^ (a.a0 | ~a.a1)};
  a.a0 = std::rotl(g.a0, 1);  // pi_2
  a.a1 = g.a1;
  a.a2 = std::rotr(g.a2, 10);
}

Words LoadWords(const void* p) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  return {LoadLE32(b), LoadLE32(b + 4), LoadLE32(b + 8)};
}
void StoreWords(void* p, const Words& a) {
  auto* b = static_cast<std::uint8_t*>(p);
  StoreLE32(b, a.a0);
  StoreLE32(b + 4, a.a1);
  StoreLE32(b + 8, a.a2);
}

// The rounds of both directions; they differ only in key and round constants.
void Rounds(Words& a, const Words& k, std::uint32_t rc) {
  for (int i = 0; i <= kRounds; ++i) {
    a.a0 ^= k.a0 ^ (rc << 16);
    a.a1 ^= k.a1;
    a.a2 ^= k.a2 ^ rc;
    // The twelfth key addition is followed by Theta alone, without the nonlinear step.
    if (i == kRounds) break;
    Rho(a);
    rc <<= 1;
    // Keeps the constant within 16 bits: 0xB0B0 doubles to 0x16160, and the XOR makes it 0x7171.
    if (rc & 0x10000) rc ^= 0x11011;
  }
  Theta(a);
}

}  // namespace

void SetKey(void* schedule, const std::uint8_t* key, std::size_t size) {
  std::uint8_t padded[kKeySize] = {};
  // size may be at most 12, the length of padded. The test keeps memcpy from being called for an
  // empty key.
  if (size > 0) std::memcpy(padded, key, size);
  const Words k = LoadWords(padded);
  Words inverse = k;
  // The decryption key is the key after Theta and then Mu, matching the bit-reversed state that
  // Decrypt works on.
  Theta(inverse);
  Mu(inverse);
  auto* out = static_cast<std::uint8_t*>(schedule);
  StoreWords(out, k);
  StoreWords(out + 12, inverse);
  WipeBuffer(padded, sizeof padded);
}

void Encrypt(const void* schedule, const void* source, void* dest) {
  Words a = LoadWords(source);
  Rounds(a, LoadWords(schedule), kEncryptStart);
  StoreWords(dest, a);
}

void Decrypt(const void* schedule, const void* source, void* dest) {
  Words a = LoadWords(source);
  Mu(a);
  Rounds(a, LoadWords(static_cast<const std::uint8_t*>(schedule) + 12), kDecryptStart);
  Mu(a);
  StoreWords(dest, a);
}

}  // namespace threeway
