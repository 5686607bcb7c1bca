/*
 * Runs a sponge over a block engine chosen for the CPU. The record passes through initialisation,
 * absorbing, one padding step and squeezing, with Squeezing marking the one-way switch. Absorbing
 * sends whole blocks straight from the caller's data while the queue is empty and collects the
 * rest in Queue. Padding completes the queued block, and squeezing copies output from the state.
 */
#include "dec/hash/algorithms/Keccak.h"

#include <algorithm>
#include <cstring>

#include "dec/core/DECTypes.h"
#include "dec/hash/algorithms/KeccakEngines.h"
#include "platform/CpuFeatures.h"

namespace {

// Moves the queue's whole block into the state.
void AbsorbQueue(TKeccakSponge& sponge) {
  sponge.Engine(sponge.State, sponge.Queue, sponge.Rate / 64u, 1);
  // The old bytes stay in Queue, so padding has to clear the unused part itself.
  sponge.BitsInQueue = 0;
}

}  // namespace

TKeccakAbsorbBlocks KeccakSelectEngine() {
#if defined(__x86_64__)
  const TCpuFeatures& cpu = CpuFeatures();
  if (cpu.AVX512VL) return &KeccakAbsorbBlocksAvx512RowPairs;
  if (cpu.BMI1 && cpu.BMI2) return &KeccakAbsorbBlocksBmi;
#endif
  return &KeccakAbsorbBlocksPortable;
}

std::vector<TKeccakEngineInfo> KeccakEnginesOnThisCpu() {
  std::vector<TKeccakEngineInfo> engines{{"portable", &KeccakAbsorbBlocksPortable}};
#if defined(__x86_64__)
  const TCpuFeatures& cpu = DetectedCpuFeatures();
  if (cpu.BMI1 && cpu.BMI2) engines.push_back({"bmi", &KeccakAbsorbBlocksBmi});
  if (cpu.AVX512VL) {
    engines.push_back({"avx512", &KeccakAbsorbBlocksAvx512});
    engines.push_back({"avx512-row-pairs", &KeccakAbsorbBlocksAvx512RowPairs});
  }
#endif
  return engines;
}

bool KeccakValidParameters(unsigned rate, unsigned capacity) {
  // The unsigned sum can wrap, so the upper limit on rate is needed as well; it also rules out a
  // capacity of 0.
  return rate + capacity == 1600 && rate > 0 && rate < 1600 && rate % 64 == 0;
}

void KeccakSpongeInit(TKeccakSponge& sponge, unsigned rate, unsigned capacity) {
  std::memset(&sponge, 0, sizeof sponge);
  sponge.Rate = static_cast<std::uint16_t>(rate);
  sponge.Capacity = static_cast<std::uint16_t>(capacity);
  sponge.Engine = KeccakSelectEngine();
}

void KeccakAbsorb(TKeccakSponge& sponge, const std::uint8_t* data, std::uint64_t bits) {
  if (sponge.BitsInQueue % 8 != 0 || sponge.Squeezing)
    throw EDECHashException::CreateFmt(
        "Absorb: number of bits mod 8 <> 0 or squeezing active. Bits: %0:d, Squeezing: %1:s",
        static_cast<int>(sponge.BitsInQueue), sponge.Squeezing ? "True" : "False");
  const unsigned rate = sponge.Rate;
  std::uint64_t done = 0;
  while (done < bits) {
    // Skipping the queue is right only when it is empty, or blocks would be absorbed out of order.
    // With rate 1088 and 3000 bits, two blocks go directly and 824 bits are queued.
    if (sponge.BitsInQueue == 0 && bits - done >= rate) {
      const std::uint64_t blocks = (bits - done) / rate;
      sponge.Engine(sponge.State, data + done / 8, rate / 64, blocks);
      done += blocks * rate;
      continue;
    }
    std::uint64_t piece = std::min<std::uint64_t>(bits - done, rate - sponge.BitsInQueue);
    // The room in the queue is a multiple of 8 bits, so a remainder appears only at the end of the
    // data.
    const unsigned partialBits = static_cast<unsigned>(piece % 8);
    piece -= partialBits;
    std::memcpy(sponge.Queue + sponge.BitsInQueue / 8, data + done / 8, piece / 8);
    sponge.BitsInQueue = static_cast<std::uint16_t>(sponge.BitsInQueue + piece);
    done += piece;
    // Emptying a full queue at once leaves room for at least one padding bit.
    if (sponge.BitsInQueue == rate) AbsorbQueue(sponge);
    if (partialBits > 0) {
      sponge.Queue[sponge.BitsInQueue / 8] =
          static_cast<std::uint8_t>(data[done / 8] & ((1u << partialBits) - 1));
      sponge.BitsInQueue = static_cast<std::uint16_t>(sponge.BitsInQueue + partialBits);
      done += partialBits;
    }
  }
}

void KeccakPadAndSwitchToSqueezing(TKeccakSponge& sponge) {
  if (sponge.Squeezing) return;
  const unsigned rate = sponge.Rate;
  const unsigned used = sponge.BitsInQueue;
  // Rounding up protects a partial byte from the clearing. With 13 bits used, clearing starts at
  // byte 2 and the first padding bit is 0x20 in byte 1.
  const unsigned usedBytes = (used + 7) / 8;
  std::memset(sponge.Queue + usedBytes, 0, rate / 8 - usedBytes);
  sponge.Queue[used / 8] = static_cast<std::uint8_t>(sponge.Queue[used / 8] | 1u << (used % 8));
  // The first padding bit took the block's last position, so the closing bit needs a block of its
  // own.
  if (used + 1 == rate) {
    AbsorbQueue(sponge);
    std::memset(sponge.Queue, 0, rate / 8);
  }
  sponge.Queue[(rate - 1) / 8] =
      static_cast<std::uint8_t>(sponge.Queue[(rate - 1) / 8] | 1u << ((rate - 1) % 8));
  AbsorbQueue(sponge);
  sponge.BitsAvailableForSqueezing = static_cast<std::uint16_t>(rate);
  sponge.Squeezing = 1;
}

void KeccakSqueeze(TKeccakSponge& sponge, std::uint8_t* output, std::size_t bytes) {
  // Runs even for zero bytes, so such a call also ends absorbing.
  KeccakPadAndSwitchToSqueezing(sponge);
  const unsigned rateBytes = sponge.Rate / 8u;
  while (bytes > 0) {
    if (sponge.BitsAvailableForSqueezing == 0) {
      // With zero lanes the engine adds no input and only permutes the state.
      sponge.Engine(sponge.State, nullptr, 0, 1);
      sponge.BitsAvailableForSqueezing = sponge.Rate;
    }
    // With rate 1088 and 100 bytes already taken, 36 remain and reading resumes at offset 100.
    const unsigned available = sponge.BitsAvailableForSqueezing / 8u;
    const std::size_t piece = std::min<std::size_t>(available, bytes);
    // Lanes are little-endian, so the state's bytes are the output bytes in order.
    std::memcpy(output,
                reinterpret_cast<const std::uint8_t*>(sponge.State) + (rateBytes - available),
                piece);
    output += piece;
    bytes -= piece;
    sponge.BitsAvailableForSqueezing = static_cast<std::uint16_t>((available - piece) * 8);
  }
}
