#include "dec/hash/algorithms/PanamaCompress.h"

#include <bit>
#include <cstring>

#include "platform/ByteOrder.h"

namespace {

std::uint32_t* Stage(TPanamaState& s, int k) { return s.Buffer[(s.Tap + k) & 31]; }

// gamma, pi and theta, then sigma with the injected words Inject and stage 16.
void Round(TPanamaState& s, const std::uint32_t inject[8], const std::uint32_t stage16[8]) {
  std::uint32_t* a = s.State;
  std::uint32_t g[17], p[17];
  for (int i = 0; i < 17; ++i) g[i] = a[i] ^ (a[(i + 1) % 17] | ~a[(i + 2) % 17]);
  for (int i = 0; i < 17; ++i) p[i] = std::rotl(g[(7 * i) % 17], (i * (i + 1) / 2) % 32);
  for (int i = 0; i < 17; ++i) a[i] = p[i] ^ p[(i + 1) % 17] ^ p[(i + 4) % 17];
  a[0] ^= 1;
  for (int i = 0; i < 8; ++i) a[i + 1] ^= inject[i], a[i + 9] ^= stage16[i];
}

// One step: the buffer moves one stage on, its new stage 0 receives stage 31 xor Feed, and
// stage 25 takes in stage 31 with its words turned by two places.
void Step(TPanamaState& s, const std::uint32_t feed[8], const std::uint32_t inject[8]) {
  std::uint32_t stage16[8];
  std::memcpy(stage16, Stage(s, 16), sizeof stage16);
  std::uint32_t injected[8];
  std::memcpy(injected, inject, sizeof injected);  // may alias stage 4, read before the shift
  std::uint32_t* last = Stage(s, 31);
  s.Tap = (s.Tap + 31) & 31;  // stage 31 becomes stage 0
  std::uint32_t* stage0 = Stage(s, 0);
  std::uint32_t* stage25 = Stage(s, 25);
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t t = last[i];
    stage25[(i + 6) % 8] ^= t;
    stage0[i] = t ^ feed[i];
  }
  Round(s, injected, stage16);
}

}  // namespace

void PanamaReset(TPanamaState& s) { std::memset(&s, 0, sizeof s); }

void PanamaPush(TPanamaState& s, const std::uint8_t* block) {
  std::uint32_t p[8];
  for (int i = 0; i < 8; ++i) p[i] = LoadLE32(block + 4 * i);
  Step(s, p, p);
}

void PanamaPull(TPanamaState& s) {
  std::uint32_t q[8];
  for (int i = 0; i < 8; ++i) q[i] = s.State[i + 1];
  Step(s, q, Stage(s, 4));
}

void PanamaFinish(TPanamaState& s, std::uint8_t* buffer, std::int32_t index,
                  std::uint8_t paddingByte, std::uint8_t digest[32]) {
  buffer[index] = paddingByte;
  std::memset(buffer + index + 1, 0, PanamaBlockSize - index - 1);
  PanamaPush(s, buffer);
  for (int i = 0; i < 32; ++i) PanamaPull(s);
  for (int i = 0; i < 8; ++i) StoreLE32(digest + 4 * i, s.State[i + 9]);
}
