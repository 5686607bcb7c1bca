/*
 * One macro expansion does a full round, and the caller alternates the two lane sets, A to E and
 * then E to A, so an even number of rounds ends back in A. Theta comes first: Da..Du are derived
 * from the parities before any of Ca..Cu is overwritten. Each group of five then picks its source
 * lanes, xors in the column word, rotates them into B words and runs KeccakChi over those. The
 * first group assigns the new parities and the later four xor into them, so the next round finds
 * its parities ready, and the five groups cannot be reordered freely.
 */
#pragma once
// One round of Keccak-f[1600] (theta, rho, pi, chi, iota) in 64-bit scalar code, from
// lanes A##xy into lanes E##xy (rows b g k m s, columns a e i o u, see KeccakLanes.h).
//
// With Complemented true the round runs on the lane-complementing transform: the lanes
// marked in KECCAK_LANES are kept complemented, which lets chi do with eight NOTs per
// round instead of 25 on processors without ANDN. With Complemented false, chi is the
// plain a ^ (~b & c), one ANDN per lane where the processor has it.
//
// Expects in scope: the template constant Complemented, the 25 lanes of A and E, the
// column parities Ca..Cu of A (the round leaves those of E in them) and scratch words
// Da..Du. The lanes of A are consumed.

#include <bit>
#include <cstdint>

// b0 ^ (~b1 & b2) on stored lanes. F1 and F2 tell whether b1 and b2 are stored
// complemented, Flip whether the result must come out complemented relative to b0.
template <bool Complemented, bool F1, bool F2, bool Flip>
[[gnu::always_inline]] inline std::uint64_t KeccakChi(std::uint64_t b0, std::uint64_t b1,
                                                      std::uint64_t b2) {
  // The real operands are b1 and b2 with any stored complement undone, and each branch below
  // rewrites b0 ^ (~b1 & b2) for one storage pattern by De Morgan's laws. A complement already
  // present in b0 passes straight through the xor, which is why Flip is relative to b0 and b0
  // needs no flag of its own. The flags are template constants, so a lane pays for its chosen
  // expression only. KECCAK_ROUND passes the flags in plain mode too, where this first test makes
  // them irrelevant.
  if constexpr (!Complemented) {
    // A bit of b0 is inverted exactly where b1 has 0 and b2 has 1. With b0 = 1100, b1 = 1010 and
    // b2 = 0110, ~b1 & b2 is 0100 and the result is 1000. The branches below must give the same
    // 1000, or 0111 when Flip is set, for these same real operands.
    return b0 ^ (~b1 & b2);
  } else if constexpr (!F1 && !F2) {
    // Both operands are stored plain, so the unflipped form is the ordinary one. The flipped form
    // complements the whole term: ~(~b1 & b2) equals b1 | ~b2, here 1010 | 1001 = 1011, and 1100 ^
    // 1011 gives 0111. Either way one NOT is spent; ki, sa and gi take this branch, three of the
    // eight NOTs in a round.
    return Flip ? b0 ^ (b1 | ~b2) : b0 ^ (~b1 & b2);
  } else if constexpr (F1 && !F2) {
    // The stored b1 already is the ~b1 that chi wants, so the NOT disappears: with b1 stored as
    // 0101, 0101 & 0110 is 0100 and 1100 ^ 0100 gives 1000. This unflipped form serves nine of the
    // 25 lanes. Flipping has to invert something, and inverting b0 is enough, because ~b0 ^ x
    // equals ~(b0 ^ x); only mo pays for that.
    return Flip ? ~b0 ^ (b1 & b2) : b0 ^ (b1 & b2);
  } else if constexpr (!F1 && F2) {
    // With b2 stored complemented, ~b1 & ~b2 is the same as ~(b1 | b2), so the OR yields the
    // complemented term directly and here the flipped result is the free one: b2 stored as 1001
    // gives 1010 | 1001 = 1011, and 1100 ^ 1011 is 0111. Eight lanes use that form. The unflipped
    // result needs ~b0 to cancel the complement, one NOT each for ko and se.
    return Flip ? b0 ^ (b1 | b2) : ~b0 ^ (b1 | b2);
  } else {
    // With both stored complemented, b1 stands for the wanted ~b1 while b2 must be inverted back,
    // so one NOT remains in either form. Stored values 0101 and 1001 give 0101 & 0110 = 0100 and
    // the result 1000; flipped, 1010 | 1001 = 1011 gives 0111. The lanes be and mi come here. A
    // flag changed in KECCAK_ROUND must agree with how the source lanes are stored and with what
    // the next round expects of the result.
    return Flip ? b0 ^ (~b1 | b2) : b0 ^ (b1 & ~b2);
  }
}

// clang-format off
#define KECCAK_ROUND(A, E, rc)                                       \
  {                                                                  \
    Da = Cu ^ std::rotl(Ce, 1);                                      \
    De = Ca ^ std::rotl(Ci, 1);                                      \
    Di = Ce ^ std::rotl(Co, 1);                                      \
    Do = Ci ^ std::rotl(Cu, 1);                                      \
    Du = Co ^ std::rotl(Ca, 1);                                      \
    A##ba ^= Da;                                                     \
    const std::uint64_t Bba = A##ba;                                 \
    A##ge ^= De;                                                     \
    const std::uint64_t Bbe = std::rotl(A##ge, 44);                  \
    A##ki ^= Di;                                                     \
    const std::uint64_t Bbi = std::rotl(A##ki, 43);                  \
    A##mo ^= Do;                                                     \
    const std::uint64_t Bbo = std::rotl(A##mo, 21);                  \
    A##su ^= Du;                                                     \
    const std::uint64_t Bbu = std::rotl(A##su, 14);                  \
    E##ba = KeccakChi<Complemented, 0, 1, 1>(Bba, Bbe, Bbi) ^ (rc);  \
    Ca = E##ba;                                                      \
    E##be = KeccakChi<Complemented, 1, 1, 1>(Bbe, Bbi, Bbo);         \
    Ce = E##be;                                                      \
    E##bi = KeccakChi<Complemented, 1, 0, 0>(Bbi, Bbo, Bbu);         \
    Ci = E##bi;                                                      \
    E##bo = KeccakChi<Complemented, 0, 1, 1>(Bbo, Bbu, Bba);         \
    Co = E##bo;                                                      \
    E##bu = KeccakChi<Complemented, 1, 0, 0>(Bbu, Bba, Bbe);         \
    Cu = E##bu;                                                      \
    A##bo ^= Do;                                                     \
    const std::uint64_t Bga = std::rotl(A##bo, 28);                  \
    A##gu ^= Du;                                                     \
    const std::uint64_t Bge = std::rotl(A##gu, 20);                  \
    A##ka ^= Da;                                                     \
    const std::uint64_t Bgi = std::rotl(A##ka, 3);                   \
    A##me ^= De;                                                     \
    const std::uint64_t Bgo = std::rotl(A##me, 45);                  \
    A##si ^= Di;                                                     \
    const std::uint64_t Bgu = std::rotl(A##si, 61);                  \
    E##ga = KeccakChi<Complemented, 0, 1, 1>(Bga, Bge, Bgi);         \
    Ca ^= E##ga;                                                     \
    E##ge = KeccakChi<Complemented, 1, 0, 0>(Bge, Bgi, Bgo);         \
    Ce ^= E##ge;                                                     \
    E##gi = KeccakChi<Complemented, 0, 0, 1>(Bgi, Bgo, Bgu);         \
    Ci ^= E##gi;                                                     \
    E##go = KeccakChi<Complemented, 0, 1, 1>(Bgo, Bgu, Bga);         \
    Co ^= E##go;                                                     \
    E##gu = KeccakChi<Complemented, 1, 0, 0>(Bgu, Bga, Bge);         \
    Cu ^= E##gu;                                                     \
    A##be ^= De;                                                     \
    const std::uint64_t Bka = std::rotl(A##be, 1);                   \
    A##gi ^= Di;                                                     \
    const std::uint64_t Bke = std::rotl(A##gi, 6);                   \
    A##ko ^= Do;                                                     \
    const std::uint64_t Bki = std::rotl(A##ko, 25);                  \
    A##mu ^= Du;                                                     \
    const std::uint64_t Bko = std::rotl(A##mu, 8);                   \
    A##sa ^= Da;                                                     \
    const std::uint64_t Bku = std::rotl(A##sa, 18);                  \
    E##ka = KeccakChi<Complemented, 0, 1, 1>(Bka, Bke, Bki);         \
    Ca ^= E##ka;                                                     \
    E##ke = KeccakChi<Complemented, 1, 0, 0>(Bke, Bki, Bko);         \
    Ce ^= E##ke;                                                     \
    E##ki = KeccakChi<Complemented, 0, 0, 0>(Bki, Bko, Bku);         \
    Ci ^= E##ki;                                                     \
    E##ko = KeccakChi<Complemented, 0, 1, 0>(Bko, Bku, Bka);         \
    Co ^= E##ko;                                                     \
    E##ku = KeccakChi<Complemented, 1, 0, 0>(Bku, Bka, Bke);         \
    Cu ^= E##ku;                                                     \
    A##bu ^= Du;                                                     \
    const std::uint64_t Bma = std::rotl(A##bu, 27);                  \
    A##ga ^= Da;                                                     \
    const std::uint64_t Bme = std::rotl(A##ga, 36);                  \
    A##ke ^= De;                                                     \
    const std::uint64_t Bmi = std::rotl(A##ke, 10);                  \
    A##mi ^= Di;                                                     \
    const std::uint64_t Bmo = std::rotl(A##mi, 15);                  \
    A##so ^= Do;                                                     \
    const std::uint64_t Bmu = std::rotl(A##so, 56);                  \
    E##ma = KeccakChi<Complemented, 1, 0, 0>(Bma, Bme, Bmi);         \
    Ca ^= E##ma;                                                     \
    E##me = KeccakChi<Complemented, 0, 1, 1>(Bme, Bmi, Bmo);         \
    Ce ^= E##me;                                                     \
    E##mi = KeccakChi<Complemented, 1, 1, 1>(Bmi, Bmo, Bmu);         \
    Ci ^= E##mi;                                                     \
    E##mo = KeccakChi<Complemented, 1, 0, 1>(Bmo, Bmu, Bma);         \
    Co ^= E##mo;                                                     \
    E##mu = KeccakChi<Complemented, 0, 1, 1>(Bmu, Bma, Bme);         \
    Cu ^= E##mu;                                                     \
    A##bi ^= Di;                                                     \
    const std::uint64_t Bsa = std::rotl(A##bi, 62);                  \
    A##go ^= Do;                                                     \
    const std::uint64_t Bse = std::rotl(A##go, 55);                  \
    A##ku ^= Du;                                                     \
    const std::uint64_t Bsi = std::rotl(A##ku, 39);                  \
    A##ma ^= Da;                                                     \
    const std::uint64_t Bso = std::rotl(A##ma, 41);                  \
    A##se ^= De;                                                     \
    const std::uint64_t Bsu = std::rotl(A##se, 2);                   \
    E##sa = KeccakChi<Complemented, 0, 0, 0>(Bsa, Bse, Bsi);         \
    Ca ^= E##sa;                                                     \
    E##se = KeccakChi<Complemented, 0, 1, 0>(Bse, Bsi, Bso);         \
    Ce ^= E##se;                                                     \
    E##si = KeccakChi<Complemented, 1, 0, 0>(Bsi, Bso, Bsu);         \
    Ci ^= E##si;                                                     \
    E##so = KeccakChi<Complemented, 0, 1, 1>(Bso, Bsu, Bsa);         \
    Co ^= E##so;                                                     \
    E##su = KeccakChi<Complemented, 1, 0, 0>(Bsu, Bsa, Bse);         \
    Cu ^= E##su;                                                     \
  }
// clang-format on
