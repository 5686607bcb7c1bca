// A group is sixteen blocks in four ZMM registers. Each group's AES rounds carry the GHASH
// of a group of ciphertext between them, one register of multiplications after each early
// round: in decryption the group's own ciphertext, in encryption the previous group's, so
// the multiplier never waits for the cipher. Counters are kept byte-reversed, where the
// big-endian count is the low 32-bit word of its lane and one vector addition steps (and
// wraps) four of them without carrying into the rest of the block.
#if defined(__x86_64__)

#include "dec/cipher/algorithms/AESGCMVaes.h"

#include "dec/cipher/DECGHashWideCore.h"
#include "dec/cipher/algorithms/AESEngines.h"
#include "platform/ByteOrder.h"
#include "platform/CpuFeatures.h"

#define MORVEX_VAES_TARGET \
  __attribute__((target("avx512f,avx512vl,avx512bw,vaes,vpclmulqdq,aes,pclmul,sse4.1")))

using namespace ghash_wide;

namespace {

constexpr int VectorsPerGroup = GroupBlocks / 4;

struct TGroup {
  __m512i v[VectorsPerGroup];
};

template <int Rounds>
struct TPassKeys {
  __m512i round[Rounds + 1];
  __m512i powers[VectorsPerGroup];
};

MORVEX_VAES_TARGET inline __m512i Load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }
MORVEX_VAES_TARGET inline void Store(std::uint8_t* p, __m512i v) { _mm512_storeu_si512(p, v); }

// The key stream of the sixteen counters after Base (byte-reversed), while GHASH takes in
// the reflected ciphertext Hashed onto Y (when Hash is set).
template <int Rounds>
MORVEX_VAES_TARGET inline TGroup KeyStream(const TPassKeys<Rounds>& keys, __m512i base,
                                           const TGroup& hashed, bool hash, __m128i& y) {
  TGroup x;
  for (int k = 0; k < VectorsPerGroup; ++k) {
    const __m512i step = _mm512_set_epi32(0, 0, 0, 4 * k + 4, 0, 0, 0, 4 * k + 3, 0, 0, 0,
                                          4 * k + 2, 0, 0, 0, 4 * k + 1);
    x.v[k] = ByteReverseLanes(_mm512_add_epi32(base, step)) ^ keys.round[0];
  }
  TWideSum sum = EmptySum();
  for (int r = 1; r < Rounds; ++r) {
    for (int k = 0; k < VectorsPerGroup; ++k) x.v[k] = _mm512_aesenc_epi128(x.v[k], keys.round[r]);
    if (hash && r <= VectorsPerGroup) {
      const int k = r - 1;
      Accumulate(sum, k == 0 ? WithState(hashed.v[0], y) : hashed.v[k], keys.powers[k]);
      if (k == VectorsPerGroup - 1) y = Finish(sum);
    }
  }
  for (int k = 0; k < VectorsPerGroup; ++k)
    x.v[k] = _mm512_aesenclast_epi128(x.v[k], keys.round[Rounds]);
  return x;
}

MORVEX_VAES_TARGET inline TGroup LoadReflectedGroup(const std::uint8_t* p) {
  TGroup g;
  for (int k = 0; k < VectorsPerGroup; ++k) g.v[k] = ByteReverseLanes(Load(p + 64 * k));
  return g;
}

// Up to fifteen blocks after the groups, vector by vector, masked at the end.
template <int Rounds>
MORVEX_VAES_TARGET inline void CryptTail(const TPassKeys<Rounds>& keys, __m512i base,
                                         const std::uint8_t* in, std::uint8_t* out,
                                         std::size_t blocks) {
  const TGroup none{};
  __m128i unused{};
  const TGroup stream = KeyStream(keys, base, none, false, unused);
  for (std::size_t lane = 0; lane < blocks; lane += 4) {
    const std::size_t inVector = std::min<std::size_t>(blocks - lane, 4);
    const __mmask8 mask = static_cast<__mmask8>((1u << (2 * inVector)) - 1);
    const __m512i data = _mm512_maskz_loadu_epi64(mask, in + 16 * lane);
    _mm512_mask_storeu_epi64(out + 16 * lane, mask, data ^ stream.v[lane / 4]);
  }
}

template <int Rounds>
MORVEX_VAES_TARGET void Crypt(const std::uint8_t* schedule, const std::uint64_t* widePowers,
                              std::uint8_t counter[16], std::uint8_t state[16],
                              const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                              bool encrypt) {
  TPassKeys<Rounds> keys;
  for (int r = 0; r <= Rounds; ++r)
    keys.round[r] =
        BroadcastLanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(schedule + 16 * r)));
  const auto* powers = reinterpret_cast<const std::uint8_t*>(widePowers);
  for (int k = 0; k < VectorsPerGroup; ++k) keys.powers[k] = Load(powers + 64 * k);
  __m512i base = BroadcastLanes(ghash_clmul::LoadReflected(counter));
  const __m512i groupStep = BroadcastLanes(_mm_set_epi32(0, 0, 0, GroupBlocks));
  __m128i y = ghash_clmul::LoadReflected(state);

  TGroup pending{};  // encryption: the previous group's ciphertext, reflected
  bool havePending = false;
  std::size_t done = 0;
  for (; blocks - done >= GroupBlocks; done += GroupBlocks) {
    const std::uint8_t* source = in + 16 * done;
    std::uint8_t* dest = out + 16 * done;
    if (!encrypt) pending = LoadReflectedGroup(source);
    const TGroup stream = KeyStream(keys, base, pending, havePending || !encrypt, y);
    base = _mm512_add_epi32(base, groupStep);
    for (int k = 0; k < VectorsPerGroup; ++k) {
      const __m512i result = Load(source + 64 * k) ^ stream.v[k];
      Store(dest + 64 * k, result);
      if (encrypt) pending.v[k] = ByteReverseLanes(result);
    }
    havePending = encrypt;
  }
  if (havePending) {
    TWideSum sum = EmptySum();
    for (int k = 0; k < VectorsPerGroup; ++k)
      Accumulate(sum, k == 0 ? WithState(pending.v[0], y) : pending.v[k], keys.powers[k]);
    y = Finish(sum);
  }
  const std::size_t rest = blocks - done;
  if (rest > 0) {
    // GHASH reads the ciphertext: before decrypting it, as Out may be In.
    if (!encrypt) y = AbsorbGroup(powers, y, in + 16 * done, rest);
    CryptTail(keys, base, in + 16 * done, out + 16 * done, rest);
    if (encrypt) y = AbsorbGroup(powers, y, out + 16 * done, rest);
  }
  ghash_clmul::StoreReflected(state, y);
  StoreBE32(counter + 12, static_cast<std::uint32_t>(LoadBE32(counter + 12) + blocks));
}

}  // namespace

bool AESGCMVaesAvailable(const TAESEngine& engine) {
  const TCpuFeatures& cpu = CpuFeatures();
  return &engine == &AESNIEngine && cpu.VAES && cpu.AVX512VL && cpu.AVX512BW && cpu.VPCLMULQDQ;
}

void AESGCMVaesCrypt(const std::uint8_t* schedule, int rounds, const std::uint64_t* widePowers,
                     std::uint8_t counter[16], std::uint8_t state[16], const std::uint8_t* in,
                     std::uint8_t* out, std::size_t blocks, bool encrypt) {
  switch (rounds) {
    case 10:
      return Crypt<10>(schedule, widePowers, counter, state, in, out, blocks, encrypt);
    case 12:
      return Crypt<12>(schedule, widePowers, counter, state, in, out, blocks, encrypt);
    default:
      return Crypt<14>(schedule, widePowers, counter, state, in, out, blocks, encrypt);
  }
}

#endif
