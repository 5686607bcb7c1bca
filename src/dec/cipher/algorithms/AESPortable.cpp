// The portable AES engine: the bitsliced rounds of AESBitslice.h, four blocks per pass, so
// that no memory index and no branch depends on key or data (a table engine leaks both
// through the cache). A short batch is padded with zero blocks, which is also how single
// blocks, SubWord and InvMixRoundKey are served. The schedule keeps the common byte layout:
// a call of many passes spreads its round keys into planes once, a short call as it goes.
#include <algorithm>
#include <cstring>

#include "dec/cipher/algorithms/AESBitslice.h"
#include "dec/cipher/algorithms/AESEngines.h"
#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

namespace {

using namespace aes_bitslice;

constexpr std::size_t BatchBlocks = 4;
constexpr std::size_t BatchBytes = 16 * BatchBlocks;

// Blocks j < Count of In (16 bytes each) into the planes; the other blocks stay zero.
TAESPlanes LoadPlanes(const std::uint8_t* in, std::size_t count) {
  TAESPlanes p{};
  for (std::size_t j = 0; j < count; ++j) {
    std::uint32_t column[4];
    for (int c = 0; c < 4; ++c) column[c] = LoadLE32(in + 16 * j + 4 * c);
    Interleave(column, p.Q[j], p.Q[j + 4]);
  }
  Transpose(p);
  return p;
}

void StorePlanes(TAESPlanes p, std::uint8_t* out, std::size_t count) {
  Transpose(p);
  for (std::size_t j = 0; j < count; ++j) {
    std::uint32_t column[4];
    Deinterleave(p.Q[j], p.Q[j + 4], column);
    for (int c = 0; c < 4; ++c) StoreLE32(out + 16 * j + 4 * c, column[c]);
  }
}

// A round key in planes, repeated in all four blocks. Transposing a lone block 0 leaves
// bit k of each byte at the bottom of its lane (columns 0 and 2) or at bit 4 (columns 1
// and 3), in the slot of block 0; times 15 copies that bit to the other three blocks.
TAESPlanes SpreadKey(const std::uint8_t* key) {
  std::uint32_t column[4];
  for (int c = 0; c < 4; ++c) column[c] = LoadLE32(key + 4 * c);
  std::uint64_t even, odd;
  Interleave(column, even, odd);
  constexpr std::uint64_t LaneBottoms = 0x0101010101010101ULL;
  TAESPlanes p;
  for (int k = 0; k < 8; ++k)
    p.Q[k] = (((even >> k) & LaneBottoms) | (((odd >> k) & LaneBottoms) << 4)) * 15;
  return p;
}

inline void AddKey(TAESPlanes& p, const TAESPlanes& key) {
  for (int k = 0; k < 8; ++k) p.Q[k] ^= key.Q[k];
}

// The round keys of one direction spread once, for a call of many passes; they are key
// material, so they are wiped after it.
class TSpreadKeys {
 public:
  TSpreadKeys(const std::uint8_t* keys, int rounds) : FRounds(rounds) {
    for (int r = 0; r <= rounds; ++r) FKeys[r] = SpreadKey(keys + 16 * r);
  }
  TSpreadKeys(const TSpreadKeys&) = delete;
  TSpreadKeys& operator=(const TSpreadKeys&) = delete;
  ~TSpreadKeys() { WipeBuffer(FKeys, sizeof(TAESPlanes) * static_cast<std::size_t>(FRounds + 1)); }

  int Rounds() const { return FRounds; }
  void Add(TAESPlanes& p, int round) const { AddKey(p, FKeys[round]); }

 private:
  int FRounds;
  TAESPlanes FKeys[15];
};

// The round keys spread as each is needed, for a call of a few passes: spreading them all
// first and wiping them after would cost more than the passes themselves.
class TByteKeys {
 public:
  TByteKeys(const std::uint8_t* keys, int rounds) : FKeys(keys), FRounds(rounds) {}
  int Rounds() const { return FRounds; }
  void Add(TAESPlanes& p, int round) const { AddKey(p, SpreadKey(FKeys + 16 * round)); }

 private:
  const std::uint8_t* FKeys;
  int FRounds;
};

// Passes from which spreading the keys once pays for its wipe.
constexpr std::size_t SpreadOncePasses = 4;

// Runs Body on the round keys at Keys in the form that suits a call of Passes passes.
template <typename TBody>
void WithRoundKeys(const std::uint8_t* keys, int rounds, std::size_t passes, TBody body) {
  if (passes >= SpreadOncePasses)
    body(TSpreadKeys(keys, rounds));
  else
    body(TByteKeys(keys, rounds));
}

// Encryption, or the equivalent inverse cipher on the inverse round keys (the order of
// AESDEC: InvShiftRows, InvSubBytes, InvMixColumns, AddRoundKey).
template <bool Encrypt, typename TKeys>
void Crypt(const TKeys& keys, TAESPlanes& p) {
  constexpr int Step = Encrypt ? 1 : 3;
  keys.Add(p, 0);
  for (int r = 1; r <= keys.Rounds(); ++r) {
    if constexpr (Encrypt)
      SubBytes(p);
    else
      InvSubBytes(p);
    ShiftRows<Step>(p);
    if (r != keys.Rounds()) {
      if constexpr (Encrypt)
        MixColumns(p);
      else
        InvMixColumns(p);
    }
    keys.Add(p, r);
  }
}

// Up to four blocks; In and Out may be the same memory.
template <bool Encrypt, typename TKeys>
void CryptBatch(const TKeys& keys, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  TAESPlanes p = LoadPlanes(in, count);
  Crypt<Encrypt>(keys, p);
  StorePlanes(p, out, count);
}

std::size_t Passes(std::size_t blocks) { return (blocks + BatchBlocks - 1) / BatchBlocks; }

template <bool Encrypt>
void CryptBlocks(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                 std::uint8_t* out, std::size_t blocks) {
  const std::uint8_t* keys = Encrypt ? schedule : schedule + AESScheduleSize / 2;
  WithRoundKeys(keys, rounds, Passes(blocks), [&](const auto& roundKeys) {
    for (std::size_t done = 0; done < blocks; done += BatchBlocks)
      CryptBatch<Encrypt>(roundKeys, in + 16 * done, out + 16 * done,
                          std::min(BatchBlocks, blocks - done));
  });
}

void EncryptBlocks(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t blocks) {
  CryptBlocks<true>(schedule, rounds, in, out, blocks);
}

void DecryptBlocks(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t blocks) {
  CryptBlocks<false>(schedule, rounds, in, out, blocks);
}

// Each block depends on the one before, so every pass carries a single block.
void EncryptChain(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                  const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, bool accumulate) {
  WithRoundKeys(schedule, rounds, blocks, [&](const auto& roundKeys) {
    for (std::size_t b = 0; b < blocks; ++b) {
      std::uint8_t block[16];
      for (int i = 0; i < 16; ++i)
        block[i] = static_cast<std::uint8_t>(in[16 * b + i] ^ feedback[i]);
      std::uint8_t* cipher = out + 16 * b;
      CryptBatch<true>(roundKeys, block, cipher, 1);
      for (int i = 0; i < 16; ++i)
        feedback[i] = static_cast<std::uint8_t>(accumulate ? feedback[i] ^ cipher[i] : cipher[i]);
    }
  });
}

void DecryptChain(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                  const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, bool accumulate) {
  WithRoundKeys(schedule + AESScheduleSize / 2, rounds, Passes(blocks), [&](const auto& roundKeys) {
    for (std::size_t done = 0; done < blocks; done += BatchBlocks) {
      const std::size_t count = std::min(BatchBlocks, blocks - done);
      std::uint8_t cipher[BatchBytes];
      std::memcpy(cipher, in + 16 * done, 16 * count);
      std::uint8_t* plain = out + 16 * done;
      CryptBatch<false>(roundKeys, cipher, plain, count);
      for (std::size_t i = 0; i < 16 * count; ++i) {
        plain[i] ^= feedback[i % 16];
        feedback[i % 16] =
            static_cast<std::uint8_t>(accumulate ? feedback[i % 16] ^ cipher[i] : cipher[i]);
      }
    }
  });
}

// One 16-byte block through Step, alone in its batch.
template <typename TStep>
void TransformBlock(std::uint8_t block[16], TStep step) {
  TAESPlanes p = LoadPlanes(block, 1);
  step(p);
  StorePlanes(p, block, 1);
}

std::uint32_t SubWord(std::uint32_t word) {
  std::uint8_t block[16] = {};
  StoreLE32(block, word);
  TransformBlock(block, SubBytes);
  const std::uint32_t result = LoadLE32(block);
  WipeBuffer(block, sizeof block);
  return result;
}

void InvMixRoundKey(std::uint8_t* roundKey) { TransformBlock(roundKey, InvMixColumns); }

}  // namespace

const TAESEngine AESPortableEngine{&EncryptBlocks, &DecryptBlocks, &EncryptChain,
                                   &DecryptChain,  &SubWord,       &InvMixRoundKey};
