// Keccak-f[1600] in 64-bit scalar code, fully unrolled: with lane complementing for
// processors without ANDN, and plain for those with BMI1/BMI2 (ANDN, RORX).
#include "dec/hash/algorithms/KeccakEngines.h"
#include "dec/hash/algorithms/KeccakLanes.h"
#include "dec/hash/algorithms/KeccakRound.h"
#include "platform/ByteOrder.h"

namespace {

#define KECCAK_LOAD_LANE(n, i, c)                                    \
  std::uint64_t A##n = (Complemented && (c)) ? ~state[i] : state[i]; \
  std::uint64_t E##n;
#define KECCAK_XOR_LANE(n, i, c) \
  if (lanes > (i)) A##n ^= LoadLE64(data + 8 * (i));
#define KECCAK_STORE_LANE(n, i, c) state[i] = (Complemented && (c)) ? ~A##n : A##n;

// The state stays in local variables for all blocks of one call; complemented lanes are
// complemented once on the way in and once on the way out (XOR with data commutes with
// complementing).
template <bool Complemented>
[[gnu::always_inline]] inline void AbsorbBlocksBody(std::uint64_t* state, const std::uint8_t* data,
                                                    std::size_t lanes, std::size_t blocks) {
  KECCAK_LANES(KECCAK_LOAD_LANE)
  std::uint64_t Ca, Ce, Ci, Co, Cu, Da, De, Di, Do, Du;
  for (; blocks > 0; --blocks, data += 8 * lanes) {
    KECCAK_LANES(KECCAK_XOR_LANE)
    Ca = Aba ^ Aga ^ Aka ^ Ama ^ Asa;
    Ce = Abe ^ Age ^ Ake ^ Ame ^ Ase;
    Ci = Abi ^ Agi ^ Aki ^ Ami ^ Asi;
    Co = Abo ^ Ago ^ Ako ^ Amo ^ Aso;
    Cu = Abu ^ Agu ^ Aku ^ Amu ^ Asu;
#pragma GCC unroll 12
    for (int round = 0; round < 24; round += 2) {
      KECCAK_ROUND(A, E, KeccakRoundConstants[round])
      KECCAK_ROUND(E, A, KeccakRoundConstants[round + 1])
    }
  }
  KECCAK_LANES(KECCAK_STORE_LANE)
}

}  // namespace

void KeccakAbsorbBlocksPortable(std::uint64_t* state, const std::uint8_t* data, std::size_t lanes,
                                std::size_t blocks) {
  AbsorbBlocksBody<true>(state, data, lanes, blocks);
}

#if defined(__x86_64__)
[[gnu::target("bmi,bmi2")]] void KeccakAbsorbBlocksBmi(std::uint64_t* state,
                                                       const std::uint8_t* data, std::size_t lanes,
                                                       std::size_t blocks) {
  AbsorbBlocksBody<false>(state, data, lanes, blocks);
}
#endif
