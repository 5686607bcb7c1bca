// The AES-NI engine. Independent blocks run eight at a time so the pipelined AES units
// stay busy; the round loop is specialised per key size.
#if defined(__x86_64__)

#include <immintrin.h>

#include "dec/cipher/algorithms/AESEngines.h"

#define MORVEX_AESNI_TARGET __attribute__((target("aes,sse4.1")))

namespace {

MORVEX_AESNI_TARGET inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

MORVEX_AESNI_TARGET inline void Store(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

template <bool Encrypt, int Rounds, int Width>
MORVEX_AESNI_TARGET inline void CryptGroup(const std::uint8_t* rk, const std::uint8_t* in,
                                           std::uint8_t* out) {
  __m128i b[Width];
  const __m128i first = Load(rk);
  for (int i = 0; i < Width; ++i) b[i] = Load(in + 16 * i) ^ first;
  for (int r = 1; r < Rounds; ++r) {
    const __m128i k = Load(rk + 16 * r);
    for (int i = 0; i < Width; ++i)
      b[i] = Encrypt ? _mm_aesenc_si128(b[i], k) : _mm_aesdec_si128(b[i], k);
  }
  const __m128i last = Load(rk + 16 * Rounds);
  for (int i = 0; i < Width; ++i)
    Store(out + 16 * i,
          Encrypt ? _mm_aesenclast_si128(b[i], last) : _mm_aesdeclast_si128(b[i], last));
}

template <bool Encrypt, int Rounds>
MORVEX_AESNI_TARGET void CryptBlocks(const std::uint8_t* rk, const std::uint8_t* in,
                                     std::uint8_t* out, std::size_t blocks) {
  for (; blocks >= 8; blocks -= 8, in += 128, out += 128)
    CryptGroup<Encrypt, Rounds, 8>(rk, in, out);
  if (blocks >= 4) {
    CryptGroup<Encrypt, Rounds, 4>(rk, in, out);
    blocks -= 4, in += 64, out += 64;
  }
  for (; blocks > 0; --blocks, in += 16, out += 16) CryptGroup<Encrypt, Rounds, 1>(rk, in, out);
}

template <bool Encrypt>
void Dispatch(const std::uint8_t* rk, int rounds, const std::uint8_t* in, std::uint8_t* out,
              std::size_t blocks) {
  switch (rounds) {
    case 10:
      return CryptBlocks<Encrypt, 10>(rk, in, out, blocks);
    case 12:
      return CryptBlocks<Encrypt, 12>(rk, in, out, blocks);
    default:
      return CryptBlocks<Encrypt, 14>(rk, in, out, blocks);
  }
}

void EncryptBlocks(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t blocks) {
  Dispatch<true>(schedule, rounds, in, out, blocks);
}

void DecryptBlocks(const std::uint8_t* schedule, int rounds, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t blocks) {
  Dispatch<false>(schedule + AESScheduleSize / 2, rounds, in, out, blocks);
}

// The chain is latency-bound: the round keys stay in registers, and the next block's
// whitening (its plaintext, the first round key and, accumulating, the feedback so far) is
// folded into the last round key, so the final AESENCLAST of one block directly yields the
// first round input of the next.
template <int Rounds, bool Accumulate>
MORVEX_AESNI_TARGET void Chain(const std::uint8_t* rk, std::uint8_t* feedback,
                               const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  if (blocks == 0) return;
  __m128i k[Rounds + 1];
  for (int r = 0; r <= Rounds; ++r) k[r] = Load(rk + 16 * r);
  __m128i f = Load(feedback);  // accumulating: the feedback before the current block
  __m128i s = f ^ (Load(in) ^ k[0]);
  for (;; in += 16, out += 16) {
    for (int r = 1; r < Rounds; ++r) s = _mm_aesenc_si128(s, k[r]);
    if (--blocks == 0) {
      const __m128i c = _mm_aesenclast_si128(s, k[Rounds]);
      Store(out, c);
      f = Accumulate ? f ^ c : c;
      break;
    }
    const __m128i whitening = (Accumulate ? f : _mm_setzero_si128()) ^ Load(in + 16) ^ k[0];
    const __m128i next = _mm_aesenclast_si128(s, k[Rounds] ^ whitening);
    const __m128i c = next ^ whitening;
    Store(out, c);
    if (Accumulate) f ^= c;
    s = next;
  }
  Store(feedback, f);
}

template <int Rounds>
void ChainFor(const std::uint8_t* rk, std::uint8_t* feedback, const std::uint8_t* in,
              std::uint8_t* out, std::size_t blocks, bool accumulate) {
  if (accumulate)
    Chain<Rounds, true>(rk, feedback, in, out, blocks);
  else
    Chain<Rounds, false>(rk, feedback, in, out, blocks);
}

void EncryptChain(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                  const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, bool accumulate) {
  switch (rounds) {
    case 10:
      return ChainFor<10>(schedule, feedback, in, out, blocks, accumulate);
    case 12:
      return ChainFor<12>(schedule, feedback, in, out, blocks, accumulate);
    default:
      return ChainFor<14>(schedule, feedback, in, out, blocks, accumulate);
  }
}

// Decryption is not chained through the cipher, so a group of blocks runs side by side.
// The ciphertext is read again from memory after the rounds rather than kept in registers
// (which would spill); nothing of the group is stored before that, so in place is safe.
template <int Rounds, bool Accumulate, int Width>
MORVEX_AESNI_TARGET inline void DecryptChainGroup(const std::uint8_t* rk, __m128i& f,
                                                  const std::uint8_t* in, std::uint8_t* out) {
  __m128i b[Width];
  const __m128i first = Load(rk);
  for (int i = 0; i < Width; ++i) b[i] = Load(in + 16 * i) ^ first;
  for (int r = 1; r < Rounds; ++r) {
    const __m128i k = Load(rk + 16 * r);
    for (int i = 0; i < Width; ++i) b[i] = _mm_aesdec_si128(b[i], k);
  }
  const __m128i last = Load(rk + 16 * Rounds);
  for (int i = 0; i < Width; ++i) {
    b[i] = _mm_aesdeclast_si128(b[i], last) ^ f;
    const __m128i c = Load(in + 16 * i);
    f = Accumulate ? f ^ c : c;
  }
  for (int i = 0; i < Width; ++i) Store(out + 16 * i, b[i]);
}

template <int Rounds, bool Accumulate>
MORVEX_AESNI_TARGET void DecryptChainRun(const std::uint8_t* rk, std::uint8_t* feedback,
                                         const std::uint8_t* in, std::uint8_t* out,
                                         std::size_t blocks) {
  __m128i f = Load(feedback);
  for (; blocks >= 8; blocks -= 8, in += 128, out += 128)
    DecryptChainGroup<Rounds, Accumulate, 8>(rk, f, in, out);
  for (; blocks > 0; --blocks, in += 16, out += 16)
    DecryptChainGroup<Rounds, Accumulate, 1>(rk, f, in, out);
  Store(feedback, f);
}

template <int Rounds>
void DecryptChainFor(const std::uint8_t* rk, std::uint8_t* feedback, const std::uint8_t* in,
                     std::uint8_t* out, std::size_t blocks, bool accumulate) {
  if (accumulate)
    DecryptChainRun<Rounds, true>(rk, feedback, in, out, blocks);
  else
    DecryptChainRun<Rounds, false>(rk, feedback, in, out, blocks);
}

void DecryptChain(const std::uint8_t* schedule, int rounds, std::uint8_t feedback[16],
                  const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, bool accumulate) {
  const std::uint8_t* rk = schedule + AESScheduleSize / 2;
  switch (rounds) {
    case 10:
      return DecryptChainFor<10>(rk, feedback, in, out, blocks, accumulate);
    case 12:
      return DecryptChainFor<12>(rk, feedback, in, out, blocks, accumulate);
    default:
      return DecryptChainFor<14>(rk, feedback, in, out, blocks, accumulate);
  }
}

// AESKEYGENASSIST substitutes dword 1 into dword 0 (with a zero round constant).
MORVEX_AESNI_TARGET std::uint32_t SubWord(std::uint32_t word) {
  const __m128i v = _mm_set_epi32(0, 0, static_cast<int>(word), 0);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_aeskeygenassist_si128(v, 0)));
}

MORVEX_AESNI_TARGET void InvMixRoundKey(std::uint8_t* roundKey) {
  Store(roundKey, _mm_aesimc_si128(Load(roundKey)));
}

}  // namespace

const TAESEngine AESNIEngine{&EncryptBlocks, &DecryptBlocks, &EncryptChain,
                             &DecryptChain,  &SubWord,       &InvMixRoundKey};

#endif
