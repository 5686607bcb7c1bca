/*
 * Runs a 64-bit block through a chosen number of cycles of one of three related ciphers.
 * TEAMakeSchedule turns the key into four words, and the two block functions pick a round type by
 * variant and hand it to the Encrypt or Decrypt template. Each round type supplies a Forward and a
 * Backward step that share the running sum. Decryption works only with the cycle count and variant
 * that encrypted the block, because its starting sum is computed from that count.
 */
#include "dec/cipher/algorithms/TEACore.h"

#include "platform/ByteOrder.h"

namespace dec_algo {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;

// One cycle forward and backward per variant; Sum is the running sum before the cycle
// (forward) or after it (backward).
struct TEARound {
  static void Forward(const std::uint32_t* k, std::uint32_t& sum, std::uint32_t& v0,
                      std::uint32_t& v1) {
    // The sum moves before either half is mixed, so the first cycle already uses kDelta and not 0.
    sum += kDelta;
    v0 += ((v1 ^ ((v1 << 4) + k[0])) + sum) ^ ((v1 >> 5) + k[1]);
    v1 += ((v0 ^ ((v0 << 4) + k[2])) + sum) ^ ((v0 >> 5) + k[3]);
  }
  static void Backward(const std::uint32_t* k, std::uint32_t& sum, std::uint32_t& v0,
                       std::uint32_t& v1) {
    // v1 goes first because Forward computed it from the new v0, which is still at hand here; v0
    // can be undone only once the old v1 is back.
    v1 -= ((v0 ^ ((v0 << 4) + k[2])) + sum) ^ ((v0 >> 5) + k[3]);
    v0 -= ((v1 ^ ((v1 << 4) + k[0])) + sum) ^ ((v1 >> 5) + k[1]);
    sum -= kDelta;
  }
};

struct XTEARound {
  static std::uint32_t Mix(std::uint32_t v) { return v + ((v >> 5) ^ (v << 4)); }
  static void Forward(const std::uint32_t* k, std::uint32_t& sum, std::uint32_t& v0,
                      std::uint32_t& v1) {
    // The sum also picks the key word. In the first cycle it is 0 and picks k[0]; after the
    // addition it is 0x9E3779B9, whose bits 11 and 12 pick k[3].
    v0 += (sum + k[sum & 3]) ^ Mix(v1);
    sum += kDelta;
    v1 += (sum + k[(sum >> 11) & 3]) ^ Mix(v0);
  }
  static void Backward(const std::uint32_t* k, std::uint32_t& sum, std::uint32_t& v0,
                       std::uint32_t& v1) {
    // Exact mirror of Forward: the sum must step back between the two halves, since each half used
    // a different value.
    v1 -= (sum + k[(sum >> 11) & 3]) ^ Mix(v0);
    sum -= kDelta;
    v0 -= (sum + k[sum & 3]) ^ Mix(v1);
  }
};

struct XTEADEC52Round {
  static std::uint32_t Mix(std::uint32_t v, std::uint32_t sum) {
    // The sum enters by XOR with v here, and the key word is added outside, so the result differs
    // from XTEARound for the same key.
    return ((v << 4) ^ (v >> 5)) + (v ^ sum);
  }
  static void Forward(const std::uint32_t* k, std::uint32_t& sum, std::uint32_t& v0,
                      std::uint32_t& v1) {
    v0 += Mix(v1, sum) + k[sum & 3];
    sum += kDelta;
    v1 += Mix(v0, sum) + k[(sum >> 11) & 3];
  }
  static void Backward(const std::uint32_t* k, std::uint32_t& sum, std::uint32_t& v0,
                       std::uint32_t& v1) {
    v1 -= Mix(v0, sum) + k[(sum >> 11) & 3];
    sum -= kDelta;
    v0 -= Mix(v1, sum) + k[sum & 3];
  }
};

template <typename Round>
void Encrypt(const TEAKeySchedule& s, int cycles, const std::uint8_t* in, std::uint8_t* out) {
  // Both words are read before anything is stored, so in and out may be the same block.
  std::uint32_t v0 = LoadLE32(in), v1 = LoadLE32(in + 4), sum = 0;
  for (int i = 0; i < cycles; ++i) Round::Forward(s.Key, sum, v0, v1);
  StoreLE32(out, v0);
  StoreLE32(out + 4, v1);
}

template <typename Round>
void Decrypt(const TEAKeySchedule& s, int cycles, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t v0 = LoadLE32(in), v1 = LoadLE32(in + 4);
  // This is the sum after the last forward cycle, modulo 2^32: 16 cycles give 0xE3779B90. Backward
  // brings it down to 0.
  std::uint32_t sum = kDelta * static_cast<std::uint32_t>(cycles);
  for (int i = 0; i < cycles; ++i) Round::Backward(s.Key, sum, v0, v1);
  StoreLE32(out, v0);
  StoreLE32(out + 4, v1);
}

}  // namespace

void TEAMakeSchedule(const std::uint8_t* key16, TEAKeySchedule& schedule) {
  // Reads exactly 16 bytes, so a shorter key must be padded before the call.
  for (int i = 0; i < 4; ++i) schedule.Key[i] = LoadLE32(key16 + 4 * i);
}

void TEAEncryptBlock(TEAVariant variant, const TEAKeySchedule& schedule, int cycles,
                     const std::uint8_t* in, std::uint8_t* out) {
  switch (variant) {
    case TEAVariant::TEA:
      return Encrypt<TEARound>(schedule, cycles, in, out);
    case TEAVariant::XTEA:
      return Encrypt<XTEARound>(schedule, cycles, in, out);
    case TEAVariant::XTEA_DEC52:
      return Encrypt<XTEADEC52Round>(schedule, cycles, in, out);
  }
}

void TEADecryptBlock(TEAVariant variant, const TEAKeySchedule& schedule, int cycles,
                     const std::uint8_t* in, std::uint8_t* out) {
  switch (variant) {
    case TEAVariant::TEA:
      return Decrypt<TEARound>(schedule, cycles, in, out);
    case TEAVariant::XTEA:
      return Decrypt<XTEARound>(schedule, cycles, in, out);
    case TEAVariant::XTEA_DEC52:
      return Decrypt<XTEADEC52Round>(schedule, cycles, in, out);
  }
}

}  // namespace dec_algo
