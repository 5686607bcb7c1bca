#pragma once
// TDECHash: the common base of every hash algorithm. It turns arbitrary Calc calls into
// whole-block transforms, counts message bits in 256 bits, and offers one-shot forms.
//
// Contract for algorithm classes (the catalogue): derive from TDECHashExtended (or
// TDECHashBit / TDECPasswordHash), put DEC_CLASS_BODY(Name, Parent, TDECHashClassDesc) in
// the class, provide `static std::uint32_t DigestSize();` and `static std::uint32_t
// BlockSize();`, and override InitState, TransformBlock, FinishState and Digest. In the
// .cpp: DEC_DEFINE_HASH_CLASS(THash_X, TDECHashExtended); which also announces the class.

#include <cstdint>
#include <memory>

#include "dec/cipher/DECBaseClass.h"

struct TDECHashClassDesc : TDECClassDesc {
  std::uint32_t (*DigestSize)();
  std::uint32_t (*BlockSize)();
};
using TDECHashClass = const TDECHashClassDesc*;

class TDECHash;
// Instantiates a hash class through its factory (EDECAbstractError for abstract ones).
std::unique_ptr<TDECHash> CreateHash(TDECHashClass cls);

#define DEC_DEFINE_HASH_CLASS(Name, Parent)                                                \
  constinit const TDECHashClassDesc Name::ClassDesc{                                       \
      {#Name, &Parent::ClassDesc, TDECFamily::Hash, &DECCreateInstance<Name>},             \
      &Name::DigestSize, &Name::BlockSize};                                                \
  DEC_KNOWN_CLASS(Name::ClassDesc)
#define DEC_DEFINE_ABSTRACT_HASH_CLASS(Name, Parent)                                       \
  constinit const TDECHashClassDesc Name::ClassDesc{                                       \
      {#Name, &Parent::ClassDesc, TDECFamily::Hash, nullptr}, &Name::DigestSize,           \
      &Name::BlockSize};                                                                   \
  DEC_KNOWN_CLASS(Name::ClassDesc)

class TDECHash : public TDECObject {
 public:
  explicit TDECHash(const TDECHashClassDesc& cls);
  ~TDECHash() override;
  static const TDECHashClassDesc ClassDesc;
  static std::uint32_t DigestSize();  // EDECAbstractError unless a class provides it
  static std::uint32_t BlockSize();   // EDECAbstractError unless a class provides it

  // (The hash framework completes the public interface: Init, Calc, Done, DigestAsBytes,
  // CalcBuffer, CalcBytes, CalcString, PaddingByte, ...)
  virtual void Calc(const void* data, std::int32_t dataSize);

 protected:
  virtual void InitState() = 0;
  // Compresses exactly BlockSize bytes.
  virtual void TransformBlock(const std::uint8_t* block) = 0;
  // Pads, processes the length and leaves the digest readable at Digest().
  virtual void FinishState() = 0;
  virtual std::uint8_t* Digest() = 0;

  std::uint32_t FCount[8] = {};
  std::uint8_t* FBuffer = nullptr;
  std::int32_t FBufferSize = 0;
  std::int32_t FBufferIndex = 0;
  std::uint8_t FPaddingByte = 0;
  std::uint8_t FFinalByteLength = 0;
};
