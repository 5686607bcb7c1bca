// The portable AES engine: the bitsliced rounds of AESBitslice.h, four blocks per pass, so
// that no memory index and no branch depends on key or data (a table engine leaks both
// through the cache). A short batch is padded with zero blocks, which is also how single
// blocks, SubWord and InvMixRoundKey are served. The schedule keeps the common byte layout;
// each call spreads the round keys it needs into planes once.
#include <algorithm>
#include <cstring>

#include "dec/cipher/DECUtil.h"
#include "dec/cipher/algorithms/AESBitslice.h"
#include "dec/cipher/algorithms/AESEngines.h"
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

// The round keys of one direction, each repeated in all four blocks of its planes.
class TRoundKeys {
 public:
  TRoundKeys(const std::uint8_t* keys, int rounds) : FRounds(rounds) {
    for (int r = 0; r <= rounds; ++r) {
      FKeys[r] = LoadPlanes(keys + 16 * r, 1);
      // Block 0 has bit 0 of every nibble; times 15 copies it to the three bits above.
      for (std::uint64_t& q : FKeys[r].Q) q = (q & 0x1111111111111111ULL) * 15;
    }
  }
  TRoundKeys(const TRoundKeys&) = delete;
  TRoundKeys& operator=(const TRoundKeys&) = delete;
  ~TRoundKeys() { WipeBuffer(FKeys, sizeof(TAESPlanes) * static_cast<std::size_t>(FRounds + 1)); }

  int Rounds() const { return FRounds; }
  void Add(TAESPlanes& p, int round) const {
    for (int k = 0; k < 8; ++k) p.Q[k] ^= FKeys[round].Q[k];
  }

 private:
  int FRounds;
  TAESPlanes FKeys[15];
};

// Encryption, or the equivalent inverse cipher on the inverse round keys (the order of
// AESDEC: InvShiftRows, InvSubBytes, InvMixColumns, AddRoundKey).
template <bool Encrypt>
void Crypt(const TRoundKeys& keys, TAESPlanes& p) {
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
template <bool Encrypt>
void CryptBatch(const TRoundKeys& keys, const std::uint8_t* in, std::uint8_t* out,
                std::size_t count) {
  TAESPlanes p = LoadPlanes(in, count);
  Crypt<Encrypt>(keys, p);
  StorePlanes(p, out, count);
}

template <bool Encrypt>
void CryptBlocks(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                 std::uint8_t* out, std::size_t blocks) {
  if (blocks == 0) return;
  const TRoundKeys keys(Encrypt ? schedule : schedule + AESScheduleSize / 2, rounds);
  for (std::size_t done = 0; done < blocks; done += BatchBlocks)
    CryptBatch<Encrypt>(keys, in + 16 * done, out + 16 * done,
                        std::min(BatchBlocks, blocks - done));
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
  if (blocks == 0) return;
  const TRoundKeys keys(schedule, rounds);
  for (; blocks > 0; --blocks, in += 16, out += 16) {
    std::uint8_t block[16];
    for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(in[i] ^ feedback[i]);
    CryptBatch<true>(keys, block, out, 1);
    for (int i = 0; i < 16; ++i)
      feedback[i] = static_cast<std::uint8_t>(accumulate ? feedback[i] ^ out[i] : out[i]);
  }
}

void DecryptChain(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                  const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, bool accumulate) {
  if (blocks == 0) return;
  const TRoundKeys keys(schedule + AESScheduleSize / 2, rounds);
  for (std::size_t done = 0; done < blocks; done += BatchBlocks) {
    const std::size_t count = std::min(BatchBlocks, blocks - done);
    std::uint8_t cipher[BatchBytes];
    std::memcpy(cipher, in + 16 * done, 16 * count);
    std::uint8_t* plain = out + 16 * done;
    CryptBatch<false>(keys, cipher, plain, count);
    for (std::size_t i = 0; i < 16 * count; ++i) {
      plain[i] ^= feedback[i % 16];
      feedback[i % 16] =
          static_cast<std::uint8_t>(accumulate ? feedback[i % 16] ^ cipher[i] : cipher[i]);
    }
  }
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
