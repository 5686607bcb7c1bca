#pragma once
// TDECHash: the common base of every hash algorithm. It turns arbitrary Calc calls into
// whole-block transforms, counts message bits in 256 bits, and offers one-shot forms.
//
// Contract for algorithm classes (the catalogue): derive from TDECHashExtended (or
// TDECHashBit / TDECPasswordHash), put DEC_CLASS_BODY(Name, Parent, TDECHashClassDesc) in
// the class, provide `static std::uint32_t DigestSize();` and `static std::uint32_t
// BlockSize();`, and override InitState, TransformBlock, FinishState and Digest. In the
// .cpp: DEC_DEFINE_HASH_CLASS(THash_X, TDECHashExtended); which also announces the class.
//
// Merkle-Damgard algorithms finish with PadMerkleDamgard (the shared padding and length
// field) and then bring their chaining state into digest byte order themselves. An
// algorithm that can compress several blocks faster in one go overrides TransformBlocks.

#include <cstdint>
#include <memory>
#include <string>

#include "dec/core/DECBaseClass.h"

struct TDECHashClassDesc : TDECClassDesc {
  std::uint32_t (*DigestSize)();
  std::uint32_t (*BlockSize)();
  // Set for the classes below TDECPasswordHash (not the base itself), which cannot derive keys.
  bool PasswordHash = false;
};
using TDECHashClass = const TDECHashClassDesc*;

struct TDECFormatClassDesc;
using TDECFormatClass = const TDECFormatClassDesc*;

class TDECHash;
// Instantiates a hash class through its factory (EDECAbstractError for abstract ones).
std::unique_ptr<TDECHash> CreateHash(TDECHashClass cls);

// The class functions DigestSize and BlockSize of a class reference; a class that does not
// provide them raises "Abstract Error: %s is not implemented" with its own short name.
std::uint32_t HashDigestSize(TDECHashClass cls);
std::uint32_t HashBlockSize(TDECHashClass cls);
// True exactly for the classes below the password hash base TDECPasswordHash.
bool HashIsPasswordHash(TDECHashClass cls);

// The process-wide default hash class, THash_SHA256 until set otherwise. Setting nullptr
// fails with the assertion "Do not set a nil default hash class!".
TDECHashClass DefaultHashClass();
void SetDefaultHashClass(TDECHashClass cls);

#define DEC_DEFINE_HASH_CLASS(Name, Parent)                                    \
  constinit const TDECHashClassDesc Name::ClassDesc{                           \
      {#Name, &Parent::ClassDesc, TDECFamily::Hash, &DECCreateInstance<Name>}, \
      &Name::DigestSize,                                                       \
      &Name::BlockSize};                                                       \
  DEC_KNOWN_CLASS(Name::ClassDesc)
// The same for a password hash class.
#define DEC_DEFINE_PASSWORD_HASH_CLASS(Name, Parent)                           \
  constinit const TDECHashClassDesc Name::ClassDesc{                           \
      {#Name, &Parent::ClassDesc, TDECFamily::Hash, &DECCreateInstance<Name>}, \
      &Name::DigestSize,                                                       \
      &Name::BlockSize,                                                        \
      true};                                                                   \
  DEC_KNOWN_CLASS(Name::ClassDesc)
#define DEC_DEFINE_ABSTRACT_HASH_CLASS(Name, Parent)          \
  constinit const TDECHashClassDesc Name::ClassDesc{          \
      {#Name, &Parent::ClassDesc, TDECFamily::Hash, nullptr}, \
      &Name::DigestSize,                                      \
      &Name::BlockSize};                                      \
  DEC_KNOWN_CLASS(Name::ClassDesc)

class TDECHash : public TDECObject {
 public:
  explicit TDECHash(const TDECHashClassDesc& cls);
  // Wipes the block buffer and the bit count; every class that keeps chaining state or a
  // digest of its own wipes them in its own destructor.
  ~TDECHash() override;
  static const TDECHashClassDesc ClassDesc;
  static std::uint32_t DigestSize();  // EDECAbstractError unless a class provides it
  static std::uint32_t BlockSize();   // EDECAbstractError unless a class provides it

  TDECHashClass HashClass() const { return static_cast<TDECHashClass>(ClassType()); }
  // The class functions of this instance's class.
  std::uint32_t InstanceDigestSize() const { return HashDigestSize(HashClass()); }
  std::uint32_t InstanceBlockSize() const { return HashBlockSize(HashClass()); }
  bool IsPasswordHash() const { return HashIsPasswordHash(HashClass()); }

  // Starts a new message; PaddingByte and FinalByteLength stay as set.
  void Init();
  // Adds DataSize bytes; a size of 0 or less does nothing, not even the Init check.
  virtual void Calc(const void* data, std::int32_t dataSize);
  // Finishes the message; the digest stays readable until the next Init.
  void Done();

  virtual TBytes DigestAsBytes();
  // The digest bytes inside the instance (DigestSize of them), valid after Done.
  const std::uint8_t* DigestData() { return Digest(); }
  // The digest encoded with Format (nullptr: bytes unchanged), read as UTF-8 text.
  std::string DigestAsString(TDECFormatClass format = nullptr);
  RawByteString DigestAsRawByteString(TDECFormatClass format = nullptr);

  // One-shot forms: Init, the data, Done; they return DigestAsBytes. With a FinalByteLength
  // set, the last byte of the data is the final partial byte.
  TBytes CalcBuffer(const void* buffer, std::int32_t bufferSize);
  TBytes CalcBytes(TByteView data);
  // Hashes the UTF-16 code units, low byte first; returns the encoded digest as text.
  std::string CalcString(const std::u16string& value, TDECFormatClass format = nullptr);
  // Hashes the bytes of a raw byte string; returns the encoded digest unchanged.
  RawByteString CalcString(const RawByteString& value, TDECFormatClass format = nullptr);

  std::uint8_t PaddingByte() const { return FPaddingByte; }
  void SetPaddingByte(std::uint8_t value) { FPaddingByte = value; }

  // Lookups in the hash class registry (EDECClassNotRegisteredException when absent).
  static TDECHashClass ClassByName(const std::string& name);
  static TDECHashClass ClassByIdentity(std::int64_t identity);
  // The hash class registry, filled in the catalogue's order on first use.
  static TDECClassList& ClassList();

 protected:
  virtual void InitState() = 0;
  // Compresses exactly BlockSize bytes.
  virtual void TransformBlock(const std::uint8_t* block) = 0;
  // Compresses Count consecutive blocks; the base calls TransformBlock for each.
  virtual void TransformBlocks(const std::uint8_t* blocks, std::size_t count);
  // Pads, processes the length and leaves the digest readable at Digest().
  virtual void FinishState() = 0;
  virtual std::uint8_t* Digest() = 0;

  // The length field that closes a Merkle-Damgard message.
  enum class TLengthField {
    LittleEndian64,  // the 64-bit bit count, little-endian (with the 2^64 length check)
    BigEndian64,     // the 64-bit bit count, big-endian (with the 2^64 length check)
    BigEndian128,    // the 128-bit bit count, big-endian
  };
  // The shared finishing step: appends PaddingByte (0x80 when it is 0), zero fill and the
  // length field, and transforms the last block(s). The chaining state keeps host order.
  void PadMerkleDamgard(TLengthField field);
  [[noreturn]] static void RaiseOverflow();

  std::uint32_t FCount[8] = {};
  std::uint8_t* FBuffer = nullptr;
  std::int32_t FBufferSize = 0;
  std::int32_t FBufferIndex = 0;
  std::uint8_t FPaddingByte = 0;
  std::uint8_t FFinalByteLength = 0;

 private:
  void IncrementCounter(std::int32_t dataSize);
};
