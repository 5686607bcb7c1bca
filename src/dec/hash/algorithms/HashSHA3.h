#pragma once
// SHA-3 (FIPS 202), Keccak as submitted before standardisation (no domain bits) and the
// SHAKE extendable-output functions, as one bit-granular sponge over Keccak-f[1600]. The
// sponge absorbs straight from Calc; the base's block buffer and bit counter stay unused.

#include <cstdint>

#include "dec/core/DECSecretBytes.h"
#include "dec/hash/DECHashBitBase.h"
#include "dec/hash/algorithms/Keccak.h"

class THash_SHA3Base : public TDECHashBit {
  DEC_CLASS_BODY(THash_SHA3Base, TDECHashBit, TDECHashClassDesc)
  ~THash_SHA3Base() override;

  // Absorbs the bytes. Raises the absorb error after Done (until the next Init), and
  // "Hash must be initialized" before the first Init.
  void Calc(const void* data, std::int32_t dataSize) override;

 protected:
  // Resets the sponge for the class's rate (BlockSize) and sets the output length to
  // DigestSize.
  void InitState() override;
  void TransformBlock(const std::uint8_t*) override {}
  // Absorbs the final partial byte and the domain bits, pads and squeezes once.
  void FinishState() override;
  std::uint8_t* Digest() override { return FDigest.data(); }

  // Steps shared with SHAKE: a zeroed digest and a fresh sponge for the class's rate; an
  // output length fixed through HashSize survives.
  void ResetSponge();

  TKeccakSponge FSpongeState{};
  TSecretBytes FDigest = TSecretBytes(64);
  bool FOutpLengSet = false;
  bool FIsKeccack = false;

 private:
  void RequireSponge() const;
};

class THash_SHA3_224 : public THash_SHA3Base {
  DEC_CLASS_BODY(THash_SHA3_224, THash_SHA3Base, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 28; }
  static std::uint32_t BlockSize() { return 144; }
};
class THash_SHA3_256 : public THash_SHA3Base {
  DEC_CLASS_BODY(THash_SHA3_256, THash_SHA3Base, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 32; }
  static std::uint32_t BlockSize() { return 136; }
};
class THash_SHA3_384 : public THash_SHA3Base {
  DEC_CLASS_BODY(THash_SHA3_384, THash_SHA3Base, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 48; }
  static std::uint32_t BlockSize() { return 104; }
};
class THash_SHA3_512 : public THash_SHA3Base {
  DEC_CLASS_BODY(THash_SHA3_512, THash_SHA3Base, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 64; }
  static std::uint32_t BlockSize() { return 72; }
};

// The Keccak classes are their SHA-3 class without the domain bits.
class THash_Keccak_224 : public THash_SHA3_224 {
  DEC_CLASS_BODY(THash_Keccak_224, THash_SHA3_224, TDECHashClassDesc)
 protected:
  void InitState() override;
};
class THash_Keccak_256 : public THash_SHA3_256 {
  DEC_CLASS_BODY(THash_Keccak_256, THash_SHA3_256, TDECHashClassDesc)
 protected:
  void InitState() override;
};
class THash_Keccak_384 : public THash_SHA3_384 {
  DEC_CLASS_BODY(THash_Keccak_384, THash_SHA3_384, TDECHashClassDesc)
 protected:
  void InitState() override;
};
class THash_Keccak_512 : public THash_SHA3_512 {
  DEC_CLASS_BODY(THash_Keccak_512, THash_SHA3_512, TDECHashClassDesc)
 protected:
  void InitState() override;
};

// SHAKE: the output length is HashSize bytes, chosen by the caller (none until set).
// DigestSize is 0, so the HMAC and KDF functions cannot use these classes.
class THash_ShakeBase : public THash_SHA3Base {
  DEC_CLASS_BODY(THash_ShakeBase, THash_SHA3Base, TDECHashClassDesc)

  std::uint16_t HashSize() const;
  // Sets the output length in bytes and clears the digest; it survives Init. 0 raises
  // "Invalid %0:s algorithm initialization parameters specified: HashSize must not be 0".
  void SetHashSize(std::uint16_t value);
  // HashSize bytes.
  TBytes DigestAsBytes() override;

 protected:
  void InitState() override;
};
class THash_Shake128 : public THash_ShakeBase {
  DEC_CLASS_BODY(THash_Shake128, THash_ShakeBase, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 0; }
  static std::uint32_t BlockSize() { return 168; }
};
class THash_Shake256 : public THash_ShakeBase {
  DEC_CLASS_BODY(THash_Shake256, THash_ShakeBase, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 0; }
  static std::uint32_t BlockSize() { return 136; }
};
