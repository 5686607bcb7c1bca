/*
 * SHA-224 changes only the starting words and the digest length; both classes keep their state in
 * the inherited FDigest, using eight of its ten words, and rely on THash_SHA0 for finishing.
 */
#pragma once
// SHA-256 and SHA-224 (FIPS 180-4), with a SHA-NI path chosen at run time.

#include <cstdint>

#include "dec/hash/algorithms/HashSHA1.h"

class THash_SHA256 : public THash_SHA0 {
  DEC_CLASS_BODY(THash_SHA256, THash_SHA0, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 32; }

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override;
  void TransformBlocks(const std::uint8_t* blocks, std::size_t count) override;
};

class THash_SHA224 : public THash_SHA256 {
  DEC_CLASS_BODY(THash_SHA224, THash_SHA256, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 28; }

 protected:
  void InitState() override;
};
