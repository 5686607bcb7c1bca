/*
 * Turns a password and salt into a Blowfish key schedule at a chosen cost, then encrypts a fixed
 * text with it to get the bcrypt digest. EksBlowfishSetup loads the initial tables and runs
 * ExpandKey over and over. BCryptEncryptMagic only reads the finished schedule, so it must come
 * second.
 */
#include "dec/hash/algorithms/BCryptEksBlowfish.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace {

// Reads 32-bit big-endian words from Data, wrapping around at its end.
class TCyclicWords {
 public:
  // Size must be at least 1. A key of the bytes 61 62 00 gives the words 61620061, 62006162 and so
  // on.
  TCyclicWords(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t Next() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) {
      w = w << 8 | data_[pos_];
      pos_ = pos_ + 1 == size_ ? 0 : pos_ + 1;
    }
    return w;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

inline std::uint32_t F(const blowfish::Schedule& s, std::uint32_t x) {
  return ((s.S[0][x >> 24] + s.S[1][(x >> 16) & 0xff]) ^ s.S[2][(x >> 8) & 0xff]) +
         s.S[3][x & 0xff];
}

inline void EncryptWords(const blowfish::Schedule& s, std::uint32_t& left, std::uint32_t& right) {
  std::uint32_t l = left, r = right;
  // Two rounds per pass with the roles of the halves exchanged, which saves the swap; the crossed
  // assignment at the end undoes the last one.
  for (int i = 0; i < 16; i += 2) {
    l ^= s.P[i];
    r ^= F(s, l);
    r ^= s.P[i + 1];
    l ^= F(s, r);
  }
  left = r ^ s.P[17];
  right = l ^ s.P[16];
}

// Key words into the P-array, then every P and S entry replaced by successive encryptions
// of the running block, each first mixed with the next two salt words (none: a zero salt).
void ExpandKey(blowfish::Schedule& s, const std::uint8_t* salt, const std::uint8_t* key,
               std::size_t keySize) {
  TCyclicWords keyWords(key, keySize);
  for (auto& p : s.P) p ^= keyWords.Next();
  TCyclicWords saltWords(salt, 16);
  std::uint32_t l = 0, r = 0;
  // Each encryption already uses the entries replaced before it, so the order is fixed. The salt
  // position runs on from table to table: the 18 P entries take 18 salt words, so the first S-box
  // starts with the third of the four.
  auto fill = [&](std::uint32_t* table, int count) {
    for (int i = 0; i < count; i += 2) {
      if (salt != nullptr) l ^= saltWords.Next(), r ^= saltWords.Next();
      EncryptWords(s, l, r);
      table[i] = l, table[i + 1] = r;
    }
  };
  fill(s.P, 18);
  for (auto& box : s.S) fill(box, 256);
}

}  // namespace

void EksBlowfishSetup(blowfish::Schedule& s, std::uint32_t cost, const std::uint8_t salt[16],
                      const std::uint8_t* key, std::size_t keySize) {
  std::memcpy(s.P, kBlowfishPi, sizeof s.P);
  std::memcpy(s.S, kBlowfishPi + 18, sizeof s.S);
  ExpandKey(s, salt, key, keySize);
  // Cost 10 gives 1024 rounds, so 2048 expansions after the salted one; the cost must stay below
  // 64 for the shift.
  for (std::uint64_t round = 0, rounds = std::uint64_t{1} << cost; round < rounds; ++round) {
    ExpandKey(s, nullptr, key, keySize);
    ExpandKey(s, nullptr, salt, 16);
  }
}

void BCryptEncryptMagic(const blowfish::Schedule& s, std::uint8_t out[24]) {
  static constexpr char kMagic[] = "OrpheanBeholderScryDoubt";
  std::uint32_t text[6];
  for (int i = 0; i < 6; ++i) text[i] = LoadBE32(kMagic + 4 * i);
  // The three blocks are encrypted independently, without chaining.
  for (int round = 0; round < 64; ++round)
    for (int i = 0; i < 6; i += 2) EncryptWords(s, text[i], text[i + 1]);
  for (int i = 0; i < 6; ++i) StoreBE32(out + 4 * i, text[i]);
}
