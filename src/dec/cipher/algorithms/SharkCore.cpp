#include "dec/cipher/algorithms/SharkCore.h"

#include <array>

#include "dec/cipher/algorithms/SharkConstants.h"
#include "platform/ByteOrder.h"

namespace dec_algo {

namespace {

constexpr int kRounds = 6;

struct Field {
  std::array<std::uint8_t, 256> Exp{}, Log{};
};
constexpr Field MakeField() {
  Field f;
  std::uint16_t v = 1;
  for (int i = 0; i < 255; ++i) {
    f.Exp[i] = static_cast<std::uint8_t>(v);
    f.Log[v] = static_cast<std::uint8_t>(i);
    v = static_cast<std::uint16_t>(v << 1);
    if (v & 0x100) v ^= kSharkPolynomial;
  }
  f.Exp[255] = f.Exp[0];
  return f;
}
constexpr Field kField = MakeField();
static_assert(kField.Log[1] == 0 && kField.Exp[255] == 1, "2 generates the field");

constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
  if (a == 0 || b == 0) return 0;
  return kField.Exp[(kField.Log[a] + kField.Log[b]) % 255];
}
constexpr std::uint8_t Inverse(std::uint8_t a) {
  return a == 0 ? 0 : kField.Exp[(255 - kField.Log[a]) % 255];
}

using Matrix = std::array<std::array<std::uint8_t, 8>, 8>;

// The diffusion matrix, as the inverse of the published inverse matrix.
constexpr Matrix MakeDiffusionMatrix() {
  std::array<std::array<std::uint8_t, 16>, 8> m{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      m[i][j] = kSharkInverseMatrix[i][j];
      m[i][8 + j] = i == j;
    }
  for (int c = 0; c < 8; ++c) {
    int p = c;
    while (m[p][c] == 0) ++p;
    std::swap(m[c], m[p]);
    const std::uint8_t f = Inverse(m[c][c]);
    for (auto& v : m[c]) v = Mul(f, v);
    for (int r = 0; r < 8; ++r)
      if (r != c && m[r][c]) {
        const std::uint8_t g = m[r][c];
        for (int k = 0; k < 16; ++k) m[r][k] ^= Mul(g, m[c][k]);
      }
  }
  Matrix g{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) g[i][j] = m[i][8 + j];
  return g;
}

struct Tables {
  std::array<std::uint8_t, 256> S{}, InverseS{};
  // Substitution and diffusion for the byte at position j (0 = most significant).
  std::array<std::array<std::uint64_t, 256>, 8> Encrypt{}, Decrypt{};
};
constexpr Tables MakeTables() {
  Tables t;
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t inv = Inverse(static_cast<std::uint8_t>(x));
    std::uint8_t s = kSharkAffineConstant;
    for (int b = 0; b < 8; ++b)
      if (inv >> b & 1) s ^= kSharkAffineColumns[b];
    t.S[x] = s;
    t.InverseS[s] = static_cast<std::uint8_t>(x);
  }
  const Matrix g = MakeDiffusionMatrix();
  for (int j = 0; j < 8; ++j)
    for (int x = 0; x < 256; ++x) {
      std::uint64_t e = 0, d = 0;
      for (int i = 0; i < 8; ++i) {
        e = e << 8 | Mul(g[i][j], t.S[x]);
        d = d << 8 | Mul(kSharkInverseMatrix[i][j], t.InverseS[x]);
      }
      t.Encrypt[j][x] = e;
      t.Decrypt[j][x] = d;
    }
  return t;
}
// Filled at start-up: the table takes more steps than clang allows a constant expression.
const Tables kTables = MakeTables();

inline std::uint64_t Round(const std::array<std::array<std::uint64_t, 256>, 8>& t,
                           std::uint64_t x) {
  return t[0][x >> 56] ^ t[1][(x >> 48) & 0xff] ^ t[2][(x >> 40) & 0xff] ^ t[3][(x >> 32) & 0xff] ^
         t[4][(x >> 24) & 0xff] ^ t[5][(x >> 16) & 0xff] ^ t[6][(x >> 8) & 0xff] ^ t[7][x & 0xff];
}

inline std::uint64_t Substitute(const std::array<std::uint8_t, 256>& s, std::uint64_t x) {
  std::uint64_t y = 0;
  for (int shift = 56; shift >= 0; shift -= 8) y = y << 8 | s[(x >> shift) & 0xff];
  return y;
}

std::uint64_t Process(const std::uint64_t* keys,
                      const std::array<std::array<std::uint64_t, 256>, 8>& t,
                      const std::array<std::uint8_t, 256>& s, std::uint64_t x) {
  x ^= keys[0];
  for (int r = 1; r < kRounds; ++r) x = Round(t, x) ^ keys[r];
  return Substitute(s, x) ^ keys[kRounds];
}

// The inverse diffusion applied to a round key, with the given multiplication.
template <std::uint8_t (*Multiply)(std::uint8_t, std::uint8_t)>
std::uint64_t InverseDiffusion(std::uint64_t a) {
  std::uint64_t result = 0;
  for (int i = 0; i < 8; ++i) {
    std::uint8_t v = 0;
    for (int j = 0; j < 8; ++j)
      v ^= Multiply(kSharkInverseMatrix[i][j], static_cast<std::uint8_t>(a >> (56 - 8 * j)));
    result = result << 8 | v;
  }
  return result;
}

std::uint8_t ExactMultiply(std::uint8_t a, std::uint8_t b) { return Mul(a, b); }

}  // namespace

std::uint8_t SharkScheduleMultiply(std::uint8_t a, std::uint8_t b) {
  return kField.Exp[(kField.Log[a] + kField.Log[b]) % 255];
}

void SharkMakeSchedule(const std::uint8_t* key16, int firstKeyByte, SharkKeySchedule& schedule) {
  // The round keys are the key material encrypted in 64-bit CFB mode (zero vector) under
  // fixed round keys taken from the first table entries.
  std::uint64_t setupKeys[kRounds + 1];
  for (int i = 0; i < kRounds; ++i) setupKeys[i] = kTables.Encrypt[0][i];
  setupKeys[kRounds] = InverseDiffusion<SharkScheduleMultiply>(kTables.Encrypt[0][kRounds]);
  std::uint64_t feedback = 0;
  for (int i = 0; i <= kRounds; ++i) {
    std::uint64_t material = 0;
    for (int b = 0; b < 8; ++b) material = material << 8 | key16[(firstKeyByte + 8 * i + b) % 16];
    feedback = Process(setupKeys, kTables.Encrypt, kTables.S, feedback) ^ material;
    schedule.Encrypt[i] = feedback;
  }
  // The last round has no diffusion, so its key enters in inverse-diffused form.
  schedule.Encrypt[kRounds] = InverseDiffusion<SharkScheduleMultiply>(schedule.Encrypt[kRounds]);
  // Decryption runs the same structure with inverse tables: keys in reverse order, the inner
  // ones through the exact inverse diffusion, so decryption always inverts encryption.
  schedule.Decrypt[0] = schedule.Encrypt[kRounds];
  schedule.Decrypt[kRounds] = schedule.Encrypt[0];
  for (int i = 1; i < kRounds; ++i)
    schedule.Decrypt[i] = InverseDiffusion<ExactMultiply>(schedule.Encrypt[kRounds - i]);
}

void SharkEncryptBlock(const SharkKeySchedule& schedule, const std::uint8_t* in,
                       std::uint8_t* out) {
  StoreBE64(out, Process(schedule.Encrypt, kTables.Encrypt, kTables.S, LoadBE64(in)));
}

void SharkDecryptBlock(const SharkKeySchedule& schedule, const std::uint8_t* in,
                       std::uint8_t* out) {
  StoreBE64(out, Process(schedule.Decrypt, kTables.Decrypt, kTables.InverseS, LoadBE64(in)));
}

}  // namespace dec_algo
