#pragma once
// GHASH, the authenticator of Galois/Counter Mode: multiplication by a fixed hash key H in
// GF(2^128) with the bit order and reduction polynomial of NIST SP 800-38D. The key set-up
// chooses the sixteen-block VPCLMULQDQ path on AVX-512, else the carry-less-multiply path
// when the CPU has PCLMULQDQ, and otherwise a portable path of integer multiplies that
// indexes no table.

#include <cstddef>
#include <cstdint>

class TGHashKey {
 public:
  TGHashKey() = default;
  TGHashKey(const TGHashKey&) = default;
  TGHashKey& operator=(const TGHashKey&) = default;
  ~TGHashKey();

  // Prepares the multiplier for H (16 bytes, GCM byte order).
  void SetKey(const std::uint8_t h[16]);
  // For each of the Blocks 16-byte blocks of Data: State = (State XOR block) * H.
  void Absorb(std::uint8_t state[16], const std::uint8_t* data, std::size_t blocks) const;
  // The key in the VPCLMULQDQ path's form (GHashWideSetKey), for passes that fuse GHASH with
  // their own work; null on the other paths.
  const std::uint64_t* WidePowers() const;

 private:
  enum class TPath : std::uint8_t { Portable, Clmul, Wide };
  TPath FPath = TPath::Portable;
  // Portable path: the halves of H and their bit reversals. PCLMULQDQ: the first four powers of H.
  // VPCLMULQDQ: the first sixteen.
  alignas(16) std::uint64_t FTables[32] = {};
};
