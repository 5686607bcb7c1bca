/*
 * Implements the part of hashing that does not depend on the algorithm: buffering, the message bit
 * count, shared padding, one-shot calls and digest encoding. Init prepares the buffer and calls
 * InitState, Calc cuts the input into blocks for TransformBlock, and Done leaves padding and the
 * final digest to FinishState. Algorithms supply those steps and may call PadMerkleDamgard from
 * the last one. The free functions work on class descriptors and create instances through their
 * factories.
 */
#include "dec/hash/DECHashBase.h"

#include <cstring>

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECUtf16.h"
#include "dec/core/DECUtil.h"
#include "dec/format/DECFormatBase.h"
#include "dec/hash/algorithms/HashSHA256.h"
#include "platform/ByteOrder.h"

// Root of the hash descriptors, with neither parent nor factory. As constinit data it is ready
// before any dynamic initialisation runs.
constinit const TDECHashClassDesc TDECHash::ClassDesc{
    {"TDECHash", nullptr, TDECFamily::Hash, nullptr}, &TDECHash::DigestSize, &TDECHash::BlockSize};
DEC_KNOWN_CLASS(TDECHash::ClassDesc);

namespace {
TDECHashClass& DefaultHashClassStore() {
  static TDECHashClass store = nullptr;
  return store;
}
}  // namespace

std::unique_ptr<TDECHash> CreateHash(TDECHashClass cls) {
  Assert(cls != nullptr, "No hash class given");
  // An abstract class has no factory. For the others the new object passes straight into the
  // unique_ptr, which owns it.
  if (cls->Factory == nullptr) RaiseAbstractError(cls->ShortName());
  return std::unique_ptr<TDECHash>(static_cast<TDECHash*>(cls->Factory()));
}

// A class that does not provide a class function inherits the root's, which cannot know
// the class it was called for; the check here can, and names it in the message.
std::uint32_t HashDigestSize(TDECHashClass cls) {
  if (cls->DigestSize == &TDECHash::DigestSize) RaiseAbstractError(cls->ShortName());
  return cls->DigestSize();
}

std::uint32_t HashBlockSize(TDECHashClass cls) {
  if (cls->BlockSize == &TDECHash::BlockSize) RaiseAbstractError(cls->ShortName());
  return cls->BlockSize();
}

bool HashIsPasswordHash(TDECHashClass cls) { return cls->PasswordHash; }

TDECHashClass DefaultHashClass() {
  TDECHashClass& store = DefaultHashClassStore();
  // Null means that nothing has been chosen yet; the fallback is then stored, so later calls find
  // it set.
  if (store == nullptr) store = &THash_SHA256::ClassDesc;
  return store;
}

void SetDefaultHashClass(TDECHashClass cls) {
  Assert(cls != nullptr, "Do not set a nil default hash class!");
  DefaultHashClassStore() = cls;
}

TDECHash::TDECHash(const TDECHashClassDesc& cls) : TDECObject(&cls) {}

TDECHash::~TDECHash() {
  if (FBuffer != nullptr) {
    // Wiping must come before delete[], because the buffer can still hold message bytes.
    WipeBuffer(FBuffer, static_cast<std::size_t>(FBufferSize));
    delete[] FBuffer;
  }
  WipeObjects(FCount);
}

std::uint32_t TDECHash::DigestSize() { RaiseAbstractError(ClassDesc.ShortName()); }
std::uint32_t TDECHash::BlockSize() { RaiseAbstractError(ClassDesc.ShortName()); }

// Can be called again at any time to drop an unfinished message. A buffer of the right size is
// kept and cleared.
void TDECHash::Init() {
  FBufferIndex = 0;
  const auto blockSize = static_cast<std::int32_t>(InstanceBlockSize());
  if (FBuffer == nullptr || FBufferSize != blockSize) {
    if (FBuffer != nullptr) {
      WipeBuffer(FBuffer, static_cast<std::size_t>(FBufferSize));
      delete[] FBuffer;
      // Cleared before the allocation below, so that if new throws, the destructor does not free
      // the old buffer a second time.
      FBuffer = nullptr;
    }
    FBuffer = new std::uint8_t[static_cast<std::size_t>(blockSize)];
    FBufferSize = blockSize;
  }
  std::memset(FBuffer, 0, static_cast<std::size_t>(FBufferSize));
  std::memset(FCount, 0, sizeof FCount);
  // Runs last, so the algorithm finds the buffer and the count already zeroed.
  InitState();
}

void TDECHash::RaiseOverflow() {
  throw EDECHashException("Hash Overflow: Too many bits processed");
}

void TDECHash::IncrementCounter(std::int32_t dataSize) {
  const auto size = static_cast<std::uint32_t>(dataSize);
  // Turns bytes into bits across two words: 0x30000000 bytes are 0x180000000 bits, split into
  // 0x80000000 low and 1 high.
  const std::uint32_t addend[2] = {size << 3, size >> 29};
  std::uint32_t carry = 0;
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t add = i < 2 ? addend[i] : 0;
    if (add == 0 && carry == 0) return;
    const std::uint32_t withCarry = FCount[i] + carry;
    const std::uint32_t sum = withCarry + add;
    // At most one of the two additions can wrap: if adding the carry wraps, withCarry is 0 and
    // adding to it cannot wrap again. A carry of 1 is therefore enough.
    carry = (withCarry < carry || sum < add) ? 1 : 0;
    FCount[i] = sum;
  }
  if (carry != 0) RaiseOverflow();
}

void TDECHash::TransformBlocks(const std::uint8_t* blocks, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    TransformBlock(blocks + i * static_cast<std::size_t>(FBufferSize));
}

void TDECHash::Calc(const void* data, std::int32_t dataSize) {
  if (dataSize <= 0) return;
  if (FBuffer == nullptr) throw EDECHashException("Hash must be initialized");
  // Comes before any byte is taken in, so an overflow is raised while buffer and chaining state
  // are still untouched.
  IncrementCounter(dataSize);
  auto* p = static_cast<const std::uint8_t*>(data);
  auto left = static_cast<std::size_t>(dataSize);
  const auto blockSize = static_cast<std::size_t>(FBufferSize);
  // With 64-byte blocks, 60 bytes waiting and 70 new ones, 4 bytes complete the buffer, 64 are
  // transformed directly and 2 are kept.
  if (FBufferIndex > 0) {
    const std::size_t free = blockSize - static_cast<std::size_t>(FBufferIndex);
    // The strict comparison sends an exactly filled buffer on to the transform. Calc thus always
    // leaves at least one byte free, which PadMerkleDamgard needs for its padding byte.
    if (left < free) {
      std::memcpy(FBuffer + FBufferIndex, p, left);
      FBufferIndex += static_cast<std::int32_t>(left);
      return;
    }
    std::memcpy(FBuffer + FBufferIndex, p, free);
    TransformBlock(FBuffer);
    p += free;
    left -= free;
  }
  const std::size_t blocks = left / blockSize;
  if (blocks > 0) {
    // Whole blocks are read straight from the caller's memory without passing through the buffer.
    TransformBlocks(p, blocks);
    p += blocks * blockSize;
    left -= blocks * blockSize;
  }
  if (left > 0) std::memcpy(FBuffer, p, left);
  FBufferIndex = static_cast<std::int32_t>(left);
}

void TDECHash::Done() { FinishState(); }

void TDECHash::PadMerkleDamgard(TLengthField field) {
  const bool wide = field == TLengthField::BigEndian128;
  // A 64-bit length field has room for the two lowest count words only.
  if (!wide && (FCount[2] != 0 || FCount[3] != 0)) RaiseOverflow();
  // The default is stored in the member, so PaddingByte reports 0x80 from then on.
  if (FPaddingByte == 0) FPaddingByte = 0x80;
  const std::int32_t lengthSize = wide ? 16 : 8;
  FBuffer[FBufferIndex++] = FPaddingByte;
  // When the length no longer fits, it moves to an extra block. With 64-byte blocks and an 8-byte
  // length, 55 message bytes still fit in one block, while 56 need a second.
  if (FBufferIndex > FBufferSize - lengthSize) {
    std::memset(FBuffer + FBufferIndex, 0, static_cast<std::size_t>(FBufferSize - FBufferIndex));
    TransformBlock(FBuffer);
    FBufferIndex = 0;
  }
  std::memset(FBuffer + FBufferIndex, 0, static_cast<std::size_t>(FBufferSize - FBufferIndex));
  std::uint8_t* length = FBuffer + FBufferSize - lengthSize;
  switch (field) {
    case TLengthField::LittleEndian64:
      StoreLE32(length, FCount[0]);
      StoreLE32(length + 4, FCount[1]);
      break;
    case TLengthField::BigEndian64:
      StoreBE32(length, FCount[1]);
      StoreBE32(length + 4, FCount[0]);
      break;
    case TLengthField::BigEndian128:
      // FCount keeps its lowest word first, so the words are written in reverse to put the highest
      // first.
      for (int i = 0; i < 4; ++i) StoreBE32(length + 4 * i, FCount[3 - i]);
      break;
  }
  TransformBlock(FBuffer);
  FBufferIndex = 0;
}

TBytes TDECHash::DigestAsBytes() {
  const std::uint8_t* digest = Digest();
  return TBytes(digest, digest + InstanceDigestSize());
}

TBytes TDECHash::CalcBuffer(const void* buffer, std::int32_t bufferSize) {
  Init();
  if (FFinalByteLength != 0 && bufferSize != 0) {
    if (bufferSize > 0) {
      // The last byte is held back from Calc and passed to FinishState as the padding byte: of 3
      // bytes, 2 are hashed normally. This is set on each such call, and Init does not reset it.
      FPaddingByte = static_cast<const std::uint8_t*>(buffer)[bufferSize - 1];
      Calc(buffer, bufferSize - 1);
    }
  } else {
    Calc(buffer, bufferSize);
  }
  Done();
  return DigestAsBytes();
}

TBytes TDECHash::CalcBytes(TByteView data) {
  Assert(data.size() <= 0x7fffffff, "Data too large for one hash call");
  return CalcBuffer(data.data(), static_cast<std::int32_t>(data.size()));
}

std::string TDECHash::CalcString(const std::u16string& value, TDECFormatClass format) {
  // The returned bytes are not needed, since the digest is read again from the instance. The
  // temporary UTF-16 bytes live until the call has finished.
  CalcBytes(Utf16LEBytesAs<TSecretBytes>(value));
  return DigestAsString(format);
}

RawByteString TDECHash::CalcString(const RawByteString& value, TDECFormatClass format) {
  CalcBytes(AsView(value));
  return DigestAsRawByteString(format);
}

TDECHashClass TDECHash::ClassByName(const std::string& name) {
  // The downcast relies on the hash catalogue holding hash descriptors only.
  return static_cast<TDECHashClass>(ClassList().ClassByName(name));
}

TDECHashClass TDECHash::ClassByIdentity(std::int64_t identity) {
  return static_cast<TDECHashClass>(ClassList().ClassByIdentity(identity));
}

std::string TDECHash::DigestAsString(TDECFormatClass format) {
  return DigestAsRawByteString(format);
}

RawByteString TDECHash::DigestAsRawByteString(TDECFormatClass format) {
  TBytes digest = DigestAsBytes();
  TBytes encoded = ValidFormat(format)->Encode(digest);
  RawByteString result = AsRaw(encoded);
  // Both intermediate arrays are wiped once the result has been built from them; the returned
  // string is left to the caller.
  WipeBytes(digest);
  WipeBytes(encoded);
  return result;
}
