#pragma once
// The glue between an algorithm's plain functions and its cipher class: the key schedule
// (or the running state of a stream cipher) is a struct that lives in the cipher's
// additional buffer.

#include <cstddef>
#include <cstdint>
#include <new>

#include "dec/cipher/DECCipherFormats.h"
#include "platform/Exceptions.h"

// Contexts of the two kinds of catalogue algorithm.
constexpr TCipherContext BlockCipherContext(std::int32_t keySize, std::int32_t blockSize,
                                            std::int32_t scheduleSize, std::uint16_t minRounds = 1,
                                            std::uint16_t maxRounds = 1) {
  return {keySize, blockSize, blockSize, scheduleSize,
          false,   minRounds, maxRounds, CipherTypeOf({ctBlock, ctSymmetric})};
}
constexpr TCipherContext StreamCipherContext(std::int32_t keySize, std::int32_t blockSize,
                                             std::int32_t bufferSize, std::int32_t stateSize) {
  return {keySize, blockSize, bufferSize, stateSize,
          true,    1,         1,          CipherTypeOf({ctStream, ctSymmetric})};
}

// A length as the primitives take it; a negative one (Init passes the caller's key length
// through) counts as none.
inline std::size_t ByteCount(std::int32_t size) {
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// The schedule type T placed in a cipher's additional buffer.
template <class T>
T& ScheduleIn(std::uint8_t* buffer, std::int32_t bufferSize) {
  Assert(sizeof(T) <= static_cast<std::size_t>(bufferSize) &&
             reinterpret_cast<std::uintptr_t>(buffer) % alignof(T) == 0,
         "key schedule does not fit the cipher's buffer");
  return *std::launder(reinterpret_cast<T*>(buffer));
}

// A block cipher whose primitive is (Schedule, SetKey, Encrypt, Decrypt): one block per
// DoEncode / DoDecode call, and the multi-block hook without a virtual call per block.
template <class Schedule, void (*SetKey)(Schedule&, const std::uint8_t*, std::size_t),
          void (*Encrypt)(const Schedule&, const void*, void*),
          void (*Decrypt)(const Schedule&, const void*, void*)>
class TBlockPrimitiveCipher : public TDECFormattedCipher {
 public:
  explicit TBlockPrimitiveCipher(const TDECCipherClassDesc& cls) : TDECFormattedCipher(cls) {
    FSchedule = &ScheduleIn<Schedule>(FAdditionalBuffer, FAdditionalBufferSize);
  }

 protected:
  void DoInit(const void* key, std::int32_t size) override {
    SetKey(*FSchedule, static_cast<const std::uint8_t*>(key), ByteCount(size));
  }
  void DoEncode(const void* source, void* dest, std::int32_t size) override {
    CheckBlockSize(size);
    Encrypt(*FSchedule, source, dest);
  }
  void DoDecode(const void* source, void* dest, std::int32_t size) override {
    CheckBlockSize(size);
    Decrypt(*FSchedule, source, dest);
  }
  void DoEncodeBlocks(const std::uint8_t* source, std::uint8_t* dest, std::size_t count) override {
    const auto size = static_cast<std::size_t>(FBufferSize);
    for (std::size_t i = 0; i < count; ++i) Encrypt(*FSchedule, source + i * size, dest + i * size);
  }
  void DoDecodeBlocks(const std::uint8_t* source, std::uint8_t* dest, std::size_t count) override {
    const auto size = static_cast<std::size_t>(FBufferSize);
    for (std::size_t i = 0; i < count; ++i) Decrypt(*FSchedule, source + i * size, dest + i * size);
  }

 private:
  Schedule* FSchedule;
};

// A stream cipher whose primitive is (StreamState, SetKey, Encrypt, Decrypt) over any length; the
// state moves on as it encrypts and the base restores it from the backup at Done.
template <class StreamState, void (*SetKey)(StreamState&, const std::uint8_t*, std::size_t),
          void (*Encrypt)(StreamState&, const void*, void*, std::size_t),
          void (*Decrypt)(StreamState&, const void*, void*, std::size_t)>
class TStreamPrimitiveCipher : public TDECFormattedCipher {
 public:
  explicit TStreamPrimitiveCipher(const TDECCipherClassDesc& cls) : TDECFormattedCipher(cls) {
    FStream = &ScheduleIn<StreamState>(FAdditionalBuffer, FAdditionalBufferSize);
  }

 protected:
  void DoInit(const void* key, std::int32_t size) override {
    SetKey(*FStream, static_cast<const std::uint8_t*>(key), ByteCount(size));
  }
  void DoEncode(const void* source, void* dest, std::int32_t size) override {
    Encrypt(*FStream, source, dest, ByteCount(size));
  }
  void DoDecode(const void* source, void* dest, std::int32_t size) override {
    Decrypt(*FStream, source, dest, ByteCount(size));
  }

 private:
  StreamState* FStream;
};
