#pragma once
// A bit-sized test hash that records what the base hands to its hooks: the whole blocks,
// the bytes pending at the finish and the padding byte in force then.

#include <cstring>

#include "dec/hash/DECHashBitBase.h"

class TRecordingHash : public TDECHashBit {
  DEC_CLASS_BODY(TRecordingHash, TDECHashBit, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 4; }
  static std::uint32_t BlockSize() { return 136; }

  TBytes transformed;  // every byte passed through TransformBlock, in order
  TBytes pending;      // the bytes left in the buffer at FinishState
  std::uint8_t finalPaddingByte = 0;
  int finishes = 0;
  const std::uint32_t* Count() const { return FCount; }
  std::uint32_t* MutableCount() { return FCount; }

 protected:
  void InitState() override {
    transformed.clear();
    pending.clear();
    finishes = 0;
  }
  void TransformBlock(const std::uint8_t* block) override {
    transformed.insert(transformed.end(), block, block + BlockSize());
  }
  void FinishState() override {
    pending.assign(FBuffer, FBuffer + FBufferIndex);
    finalPaddingByte = FPaddingByte;
    ++finishes;
    const auto size = static_cast<std::uint32_t>(transformed.size() + pending.size());
    std::memcpy(digest_, &size, 4);
  }
  std::uint8_t* Digest() override { return digest_; }

 private:
  std::uint8_t digest_[4] = {};
};
