/*
 * Hashes by using the running digest as the Square key for each block, then pads and appends the
 * bit count.
 */
#include "dec/hash/algorithms/HashSquare.h"

#include <cstring>

#include "dec/cipher/algorithms/SquareCore.h"
#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

DEC_DEFINE_HASH_CLASS(THash_Square, TDECHashExtended);

THash_Square::~THash_Square() { WipeObjects(FDigest); }

void THash_Square::InitState() { std::memset(FDigest, 0, sizeof FDigest); }

void THash_Square::TransformBlock(const std::uint8_t* block) {
  square::Schedule schedule;
  square::SetKey(schedule, FDigest, sizeof FDigest);
  std::uint8_t encrypted[16];
  square::Encrypt(schedule, block, encrypted);
  // FDigest is replaced only after serving as the key.
  for (int i = 0; i < 16; ++i) FDigest[i] = encrypted[i] ^ block[i];
  WipeBuffer(&schedule, sizeof schedule);
}

void THash_Square::FinishState() {
  if (FPaddingByte == 0) FPaddingByte = 0x80;
  FBuffer[FBufferIndex++] = FPaddingByte;
  // The length needs the last 8 bytes. Seven buffered bytes plus padding make 8 and fit; eight
  // make 9 and force an extra block.
  if (FBufferIndex > FBufferSize - 8) {
    std::memset(FBuffer + FBufferIndex, 0, FBufferSize - FBufferIndex);
    TransformBlock(FBuffer);
    FBufferIndex = 0;
  }
  std::memset(FBuffer + FBufferIndex, 0, FBufferSize - FBufferIndex);
  // High word first.
  StoreBE32(FBuffer + FBufferSize - 8, FCount[1]);
  StoreBE32(FBuffer + FBufferSize - 4, FCount[0]);
  TransformBlock(FBuffer);
}
