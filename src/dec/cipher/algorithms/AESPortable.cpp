// The portable AES engine. Full rounds use one 1 KiB column table (rotated for the other
// rows, which keeps the cache footprint small); the last round and the key expansion use
// only the 256-byte S-boxes. No branch depends on key or data.
#include <bit>
#include <cstring>

#include "dec/cipher/algorithms/AESEngines.h"
#include "dec/cipher/algorithms/AESTables.h"
#include "platform/ByteOrder.h"

namespace {

using aes_tables::Multiply;

inline std::uint32_t Byte(std::uint32_t word, int index) { return (word >> (8 * index)) & 0xFF; }

// Looks up the row-Row byte of Word in a row-0 column table and rotates the result into
// place.
inline std::uint32_t Column(const std::array<std::uint32_t, 256>& table, std::uint32_t word,
                            int row) {
  return std::rotl(table[Byte(word, row)], 8 * row);
}

inline std::uint32_t Substituted(const std::array<std::uint8_t, 256>& box, std::uint32_t a,
                                 std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return std::uint32_t{box[Byte(a, 0)]} | std::uint32_t{box[Byte(b, 1)]} << 8 |
         std::uint32_t{box[Byte(c, 2)]} << 16 | std::uint32_t{box[Byte(d, 3)]} << 24;
}

// Encryption takes row r of column c from column c + r, decryption from column c - r;
// Step is +1 or +3 (mod 4) accordingly.
template <int Step>
void CryptBlock(const std::array<std::uint32_t, 256>& table,
                const std::array<std::uint8_t, 256>& box, const std::uint8_t* rk, int rounds,
                const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t s[4], t[4];
  for (int c = 0; c < 4; ++c) s[c] = LoadLE32(in + 4 * c) ^ LoadLE32(rk + 4 * c);
  for (int r = 1; r < rounds; ++r) {
    rk += 16;
    for (int c = 0; c < 4; ++c)
      t[c] = Column(table, s[c], 0) ^ Column(table, s[(c + Step) & 3], 1) ^
             Column(table, s[(c + 2 * Step) & 3], 2) ^ Column(table, s[(c + 3 * Step) & 3], 3) ^
             LoadLE32(rk + 4 * c);
    for (int c = 0; c < 4; ++c) s[c] = t[c];
  }
  rk += 16;
  for (int c = 0; c < 4; ++c)
    StoreLE32(out + 4 * c, Substituted(box, s[c], s[(c + Step) & 3], s[(c + 2 * Step) & 3],
                                       s[(c + 3 * Step) & 3]) ^
                               LoadLE32(rk + 4 * c));
}

void EncryptBlocks(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t blocks) {
  for (; blocks > 0; --blocks, in += 16, out += 16)
    CryptBlock<1>(aes_tables::Encrypt, aes_tables::SBox, schedule, rounds, in, out);
}

void DecryptBlocks(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t blocks) {
  for (; blocks > 0; --blocks, in += 16, out += 16)
    CryptBlock<3>(aes_tables::Decrypt, aes_tables::InvSBox, schedule + AESScheduleSize / 2, rounds,
                  in, out);
}

void EncryptChain(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                  const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, bool accumulate) {
  for (; blocks > 0; --blocks, in += 16, out += 16) {
    std::uint8_t block[16];
    for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(in[i] ^ feedback[i]);
    CryptBlock<1>(aes_tables::Encrypt, aes_tables::SBox, schedule, rounds, block, out);
    for (int i = 0; i < 16; ++i)
      feedback[i] = static_cast<std::uint8_t>(accumulate ? feedback[i] ^ out[i] : out[i]);
  }
}

void DecryptChain(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                  const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, bool accumulate) {
  for (; blocks > 0; --blocks, in += 16, out += 16) {
    std::uint8_t cipher[16];
    std::memcpy(cipher, in, 16);
    DecryptBlocks(schedule, rounds, cipher, out, 1);
    for (int i = 0; i < 16; ++i) {
      out[i] ^= feedback[i];
      feedback[i] = static_cast<std::uint8_t>(accumulate ? feedback[i] ^ cipher[i] : cipher[i]);
    }
  }
}

std::uint32_t SubWord(std::uint32_t word) {
  return Substituted(aes_tables::SBox, word, word, word, word);
}

void InvMixRoundKey(std::uint8_t* roundKey) {
  for (int c = 0; c < 4; ++c) {
    std::uint8_t* a = roundKey + 4 * c;
    const std::uint8_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
    auto mix = [](std::uint8_t x, std::uint8_t y, std::uint8_t z, std::uint8_t w) {
      return static_cast<std::uint8_t>(Multiply(x, 14) ^ Multiply(y, 11) ^ Multiply(z, 13) ^
                                       Multiply(w, 9));
    };
    a[0] = mix(a0, a1, a2, a3);
    a[1] = mix(a1, a2, a3, a0);
    a[2] = mix(a2, a3, a0, a1);
    a[3] = mix(a3, a0, a1, a2);
  }
}

}  // namespace

const TAESEngine AESPortableEngine{&EncryptBlocks, &DecryptBlocks, &EncryptChain,
                                   &DecryptChain,  &SubWord,       &InvMixRoundKey};
