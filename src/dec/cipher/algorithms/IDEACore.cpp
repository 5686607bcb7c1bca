/*
 * Expands a key into 52 encryption and 52 decryption subkeys and runs the IDEA rounds over a
 * block. Encrypt and Decrypt share Crypt and differ only in the subkey array, so SetKey has to
 * invert and reorder the subkeys to match Crypt's word order.
 */
#include "dec/cipher/algorithms/IDEACore.h"

#include <cstring>

#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace idea {
namespace {

// Multiplication modulo 2^16 + 1, where the word 0 stands for 2^16.
inline std::uint16_t Mul(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t p = a * b;
  // A zero factor stands for 2^16, which is -1 modulo 65537, so the product is minus the other
  // factor: 0 and 3 give 65534.
  if (p == 0) return static_cast<std::uint16_t>(1 - a - b);
  const std::uint32_t lo = p & 0xFFFF, hi = p >> 16;
  // As 2^16 is -1, the product reduces to lo - hi, plus 1 after a borrow: 0x8000 squared has lo 0
  // and hi 16384, giving 49153.
  return static_cast<std::uint16_t>(lo - hi + (lo < hi ? 1 : 0));
}

// The multiplicative inverse modulo 2^16 + 1 (0 and 1 are their own inverses): x^(2^16 - 1).
std::uint16_t MulInverse(std::uint16_t x) {
  std::uint16_t result = 1, base = x;
  // 65537 is prime, so x^65536 is 1 and x^65535 is the inverse. The loop runs sixteen times
  // whatever x is.
  for (std::uint32_t e = 0xFFFF; e; e >>= 1) {
    if (e & 1) result = Mul(result, base);
    base = Mul(base, base);
  }
  return result;
}

inline std::uint16_t Neg(std::uint16_t x) { return static_cast<std::uint16_t>(0u - x); }

void Crypt(const std::uint16_t* k, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint16_t x1 = LoadBE16(in), x2 = LoadBE16(in + 2), x3 = LoadBE16(in + 4),
                x4 = LoadBE16(in + 6);
  for (int round = 0; round < 8; ++round, k += 6) {
    const std::uint16_t a = Mul(x1, k[0]);
    const std::uint16_t b = static_cast<std::uint16_t>(x2 + k[1]);
    const std::uint16_t c = static_cast<std::uint16_t>(x3 + k[2]);
    const std::uint16_t d = Mul(x4, k[3]);
    const std::uint16_t t1 = Mul(a ^ c, k[4]);
    // The cast drops the carry of the addition; Mul needs factors of at most 16 bits.
    const std::uint16_t t2 = Mul(static_cast<std::uint16_t>((b ^ d) + t1), k[5]);
    const std::uint16_t t3 = static_cast<std::uint16_t>(t1 + t2);
    x1 = a ^ t2;
    // c goes to x2 and b to x3, exchanging the middle words for the next round.
    x2 = c ^ t2;
    x3 = b ^ t3;
    x4 = d ^ t3;
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreBE16(out, Mul(x1, k[0]));
  // Taking x3 before x2 cancels the exchange made by the last round. k now points at subkeys 48 to
  // 51.
  StoreBE16(out + 2, static_cast<std::uint16_t>(x3 + k[1]));
  StoreBE16(out + 4, static_cast<std::uint16_t>(x2 + k[2]));
  StoreBE16(out + 6, Mul(x4, k[3]));
}

}  // namespace

void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size) {
  std::uint8_t padded[kKeySize] = {};
  // Needs size to be at most kKeySize; with size 0 the key pointer is not read.
  if (size > 0) std::memcpy(padded, key, size);
  // The 128-bit key, rotated left by 25 bits after every eight subkeys.
  std::uint64_t hi = LoadBE64(padded), lo = LoadBE64(padded + 8);
  std::uint16_t* ek = s.Encrypt;
  for (int i = 0; i < 52; ++i) {
    const int word = i % 8;
    const std::uint64_t half = word < 4 ? hi : lo;
    ek[i] = static_cast<std::uint16_t>(half >> (48 - 16 * (word % 4)));
    if (word == 7) {
      // newHi is kept apart because lo still needs the top bits of the old hi.
      const std::uint64_t newHi = (hi << 25) | (lo >> 39);
      lo = (lo << 25) | (hi >> 39);
      hi = newHi;
    }
  }
  // Decryption runs the same rounds with the inverse subkeys in reverse order; the two
  // additive keys trade places in every round but the outer ones.
  std::uint16_t* dk = s.Decrypt;
  for (int r = 0; r <= 8; ++r) {
    // e walks back from subkey 48 to subkey 0 in steps of six.
    const std::uint16_t* e = ek + 48 - 6 * r;
    const bool outer = r == 0 || r == 8;
    dk[6 * r] = MulInverse(e[0]);
    dk[6 * r + 1] = Neg(e[outer ? 1 : 2]);
    dk[6 * r + 2] = Neg(e[outer ? 2 : 1]);
    dk[6 * r + 3] = MulInverse(e[3]);
    if (r < 8) {
      // These two keys feed the XORed middle step, which undoes itself, so they are copied without
      // inversion; for r = 0 they are subkeys 46 and 47.
      dk[6 * r + 4] = e[-2];
      dk[6 * r + 5] = e[-1];
    }
  }
  WipeBuffer(padded, sizeof padded);
  hi = lo = 0;
}

void Encrypt(const Schedule& s, const void* source, void* dest) { Crypt(s.Encrypt, source, dest); }
void Decrypt(const Schedule& s, const void* source, void* dest) { Crypt(s.Decrypt, source, dest); }

}  // namespace idea
