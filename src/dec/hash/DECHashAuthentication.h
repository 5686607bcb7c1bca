#pragma once
// The layers between the hash base and the algorithms: TDECHashAuthentication turns any
// hash class into HMAC, mask generation and key derivation; TDECHashExtended hashes whole
// streams and files with progress reports.
//
// The authentication functions are class functions: they take the hash class, create one
// working instance of it and free it before they return, e.g.
//   TDECHashAuthentication::KDF2(&THash_SHA512::ClassDesc, data, seed, 64).

#include <cstdint>
#include <string>

#include "dec/hash/DECHashBase.h"

class TStream;

class TDECHashAuthentication : public TDECHash {
  DEC_CLASS_BODY(TDECHashAuthentication, TDECHash, TDECHashClassDesc)

  // RFC 2104; a key longer than the block is replaced by its digest.
  static TBytes HMAC(TDECHashClass cls, TByteView key, TByteView text);
  static TBytes HMAC(TDECHashClass cls, const RawByteString& key, const RawByteString& text);

  // T_i = H(Data || BE32(i)), PKCS #1 MGF1 with Data as the seed.
  static TBytes MGF1(TDECHashClass cls, const void* data, std::int32_t dataSize,
                     std::int32_t maskSize);
  static TBytes MGF1(TDECHashClass cls, TByteView data, std::int32_t maskSize);
  // T_i = H(Data || BE32(i) || Seed).
  static TBytes KDF1(TDECHashClass cls, const void* data, std::int32_t dataSize, const void* seed,
                     std::int32_t seedSize, std::int32_t maskSize);
  static TBytes KDF1(TDECHashClass cls, TByteView data, TByteView seed, std::int32_t maskSize);
  // T_i = H(Data || BE32(i + 1) || Seed).
  static TBytes KDF2(TDECHashClass cls, const void* data, std::int32_t dataSize, const void* seed,
                     std::int32_t seedSize, std::int32_t maskSize);
  static TBytes KDF2(TDECHashClass cls, TByteView data, TByteView seed, std::int32_t maskSize);
  // T_i = H(BE32(i) || Data || Seed).
  static TBytes KDF3(TDECHashClass cls, const void* data, std::int32_t dataSize, const void* seed,
                     std::int32_t seedSize, std::int32_t maskSize);
  static TBytes KDF3(TDECHashClass cls, TByteView data, TByteView seed, std::int32_t maskSize);

  // One output byte per hash: R[k] = xor of the bytes of
  // H(BE32(k) || R[0..k-1] || BE32(Index) || BE32(SeedSize) || Seed || BE32(DataSize) || Data).
  static TBytes KDFx(TDECHashClass cls, const void* data, std::int32_t dataSize, const void* seed,
                     std::int32_t seedSize, std::int32_t maskSize, std::uint32_t index);
  static TBytes KDFx(TDECHashClass cls, TByteView data, TByteView seed, std::int32_t maskSize,
                     std::uint32_t index);
  // KDFx with an empty seed.
  static TBytes MGFx(TDECHashClass cls, const void* data, std::int32_t dataSize,
                     std::int32_t maskSize, std::uint32_t index);
  static TBytes MGFx(TDECHashClass cls, TByteView data, std::int32_t maskSize, std::uint32_t index);

  // RFC 8018 with HMAC over the class's hash; Iterations of 0 or less give zero blocks.
  static TBytes PBKDF2(TDECHashClass cls, TByteView password, TByteView salt,
                       std::int32_t iterations, std::int32_t keyLength);
  static TBytes PBKDF2(TDECHashClass cls, const RawByteString& password, const RawByteString& salt,
                       std::int32_t iterations, std::int32_t keyLength);
};

class TDECHashExtended : public TDECHashAuthentication {
  DEC_CLASS_BODY(TDECHashExtended, TDECHashAuthentication, TDECHashClassDesc)

  // Hashes Size bytes from the current position (Size < 0: the rest of the stream) as one
  // message; a stream that ends early raises its read error. Progress: one Started, one
  // Processing per chunk, one Finished (also on failure).
  void CalcStream(TStream* stream, std::int64_t size, TBytes& hashResult,
                  const TDECProgressEvent& onProgress = {});
  RawByteString CalcStream(TStream* stream, std::int64_t size, TDECFormatClass format,
                           const TDECProgressEvent& onProgress = {});
  // Adds a stream section to a message the caller started with Init; with DoFinalize the
  // message is finished as well, otherwise the caller may add more and call Done.
  void CalcStream(TStream* stream, std::int64_t size, const TDECProgressEvent& onProgress,
                  bool doFinalize);

  void CalcFile(const std::string& fileName, TBytes& hashResult,
                const TDECProgressEvent& onProgress = {});
  RawByteString CalcFile(const std::string& fileName, TDECFormatClass format,
                         const TDECProgressEvent& onProgress = {});

 private:
  // The section loop shared by all stream forms; Finalize covers the final-byte rule and Done.
  void HashStreamSection(TStream* stream, std::int64_t size, const TDECProgressEvent& onProgress,
                         bool finalize);
};
