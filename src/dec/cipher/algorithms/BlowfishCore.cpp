/*
 * Turns a key into a P-array and four S-boxes, then runs single 8-byte blocks through 16 Feistel
 * rounds. SetKey must fill the Schedule first and itself uses EncryptWords on the half-built
 * tables; Encrypt and Decrypt only read it.
 */
#include "dec/cipher/algorithms/BlowfishCore.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace blowfish {
namespace {

// For x = 0x01020304 this is ((S[0][1] + S[1][2]) ^ S[2][3]) + S[3][4], the sums wrapping at 32
// bits.
inline std::uint32_t F(const Schedule& s, std::uint32_t x) {
  return ((s.S[0][x >> 24] + s.S[1][(x >> 16) & 0xFF]) ^ s.S[2][(x >> 8) & 0xFF]) +
         s.S[3][x & 0xFF];
}

inline void EncryptWords(const Schedule& s, std::uint32_t& left, std::uint32_t& right) {
  std::uint32_t l = left ^ s.P[0], r = right;
  // Two rounds per turn with the halves trading roles, so no swap is needed; P[1] to P[16] are
  // used here.
  for (int i = 1; i < 17; i += 2) {
    r ^= F(s, l) ^ s.P[i];
    l ^= F(s, r) ^ s.P[i + 1];
  }
  left = r ^ s.P[17];
  right = l;
}

}  // namespace

void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size) {
  std::memcpy(s.P, kBlowfishPi, sizeof s.P);
  std::memcpy(s.S, kBlowfishPi + 18, sizeof s.S);
  if (size > 0) {
    std::size_t pos = 0;
    for (std::uint32_t& p : s.P) {
      std::uint32_t word = 0;
      // A 3-byte key a b c gives the words abca, bcab and so on.
      for (int b = 0; b < 4; ++b) {
        word = (word << 8) | key[pos];
        pos = pos + 1 == size ? 0 : pos + 1;
      }
      p ^= word;
    }
  }
  // l and r carry over from one encryption to the next, and each result alters the tables the next
  // one uses, so P must be replaced before S and in this order.
  std::uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptWords(s, l, r);
    s.P[i] = l;
    s.P[i + 1] = r;
  }
  for (auto& box : s.S) {
    for (int i = 0; i < 256; i += 2) {
      EncryptWords(s, l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

void Encrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t l = LoadBE32(in), r = LoadBE32(in + 4);
  EncryptWords(s, l, r);
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreBE32(out, l);
  StoreBE32(out + 4, r);
}

void Decrypt(const Schedule& s, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t l = LoadBE32(in) ^ s.P[17], r = LoadBE32(in + 4);
  // Takes the subkeys backwards, from P[17] above down to P[0] below.
  for (int i = 16; i > 0; i -= 2) {
    r ^= F(s, l) ^ s.P[i];
    l ^= F(s, r) ^ s.P[i - 1];
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  StoreBE32(out, r ^ s.P[0]);
  StoreBE32(out + 4, l);
}

}  // namespace blowfish
