#include "dec/cipher/algorithms/SquareCore.h"

#include <bit>
#include <cstring>

#include "dec/cipher/algorithms/SquareTables.h"
#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace square {
namespace {

constexpr Tables kTables = MakeTables();

inline std::uint8_t ByteOf(std::uint32_t w, int i) {
  return static_cast<std::uint8_t>(w >> (24 - 8 * i));
}

// Key addition with rk[0], then the full rounds with the round tables, then the last round
// (S-box and transposition only): the same shape both ways.
void Crypt(const std::uint32_t (*rk)[4], const std::array<std::array<std::uint32_t, 256>, 4>& T,
           const std::array<std::uint8_t, 256>& S, const void* source, void* dest) {
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t x[4], y[4];
  for (int i = 0; i < 4; ++i) x[i] = LoadBE32(in + 4 * i) ^ rk[0][i];
  for (int r = 1; r < kRounds; ++r) {
    for (int i = 0; i < 4; ++i)
      y[i] = T[0][ByteOf(x[0], i)] ^ T[1][ByteOf(x[1], i)] ^ T[2][ByteOf(x[2], i)] ^
             T[3][ByteOf(x[3], i)] ^ rk[r][i];
    std::memcpy(x, y, sizeof x);
  }
  auto* out = static_cast<std::uint8_t*>(dest);
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t w = (std::uint32_t{S[ByteOf(x[0], i)]} << 24) |
                            (std::uint32_t{S[ByteOf(x[1], i)]} << 16) |
                            (std::uint32_t{S[ByteOf(x[2], i)]} << 8) | S[ByteOf(x[3], i)];
    StoreBE32(out + 4 * i, w ^ rk[kRounds][i]);
  }
}

}  // namespace

void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size) {
  std::uint8_t padded[kKeySize] = {};
  if (size > 0) std::memcpy(padded, key, size);
  std::uint32_t k[kRounds + 1][4];
  for (int i = 0; i < 4; ++i) k[0][i] = LoadBE32(padded + 4 * i);
  for (int t = 1; t <= kRounds; ++t) {
    k[t][0] = k[t - 1][0] ^ std::rotl(k[t - 1][3], 8) ^ (0x01000000u << (t - 1));
    for (int i = 1; i < 4; ++i) k[t][i] = k[t - 1][i] ^ k[t][i - 1];
  }
  // Encryption folds theta into all round keys but the last; decryption runs the keys
  // backwards and needs theta only on the first key, which it adds last.
  for (int t = 0; t <= kRounds; ++t) {
    for (int i = 0; i < 4; ++i) {
      s.Encrypt[t][i] = t < kRounds ? Theta(kTheta, k[t][i]) : k[t][i];
      s.Decrypt[t][i] = t < kRounds ? k[kRounds - t][i] : Theta(kTheta, k[0][i]);
    }
  }
  WipeBuffer(padded, sizeof padded);
  WipeBuffer(k, sizeof k);
}

void Encrypt(const Schedule& s, const void* source, void* dest) {
  Crypt(s.Encrypt, kTables.Te, kTables.Se, source, dest);
}
void Decrypt(const Schedule& s, const void* source, void* dest) {
  Crypt(s.Decrypt, kTables.Td, kTables.Sd, source, dest);
}

}  // namespace square
