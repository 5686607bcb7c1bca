/*
 * Puts the AES engine behind the cipher classes. DoInit picks an engine, lets it expand the padded
 * key into the additional buffer and keeps the round count it returns. The single-block,
 * multi-block and chaining methods all hand that engine, schedule and count on, so Init has to run
 * before any of them. The subclasses add nothing but their own context.
 */
#include "dec/cipher/algorithms/Rijndael.h"

#include <cstring>

#include "dec/cipher/algorithms/AESGCMVaes.h"
#include "dec/core/DECUtil.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_Rijndael, TDECFormattedCipher);
DEC_DEFINE_CIPHER_CLASS(TCipher_AES, TCipher_Rijndael);
DEC_DEFINE_CIPHER_CLASS(TCipher_AES128, TCipher_AES);
DEC_DEFINE_CIPHER_CLASS(TCipher_AES192, TCipher_AES);
DEC_DEFINE_CIPHER_CLASS(TCipher_AES256, TCipher_AES);

namespace {

// Both round bounds are 1 because the count follows from the key length and is not a setting.
constexpr TCipherContext AESContext(std::int32_t keySize) {
  return {keySize, 16, 16, static_cast<std::int32_t>(AESScheduleSize),
          false,   1,  1,  CipherTypeOf({ctBlock, ctSymmetric})};
}

}  // namespace

TCipherContext TCipher_Rijndael::Context() { return AESContext(32); }
TCipherContext TCipher_AES::Context() { return AESContext(32); }
TCipherContext TCipher_AES128::Context() { return AESContext(16); }
TCipherContext TCipher_AES192::Context() { return AESContext(24); }
TCipherContext TCipher_AES256::Context() { return AESContext(32); }

void TCipher_Rijndael::DoInit(const void* key, std::int32_t size) {
  const std::size_t given = static_cast<std::size_t>(size);
  // Rounds the length up to the next AES key size: 5 bytes become 16, 17 become 24 and 25 become
  // 32. The size must lie in 0 .. 32, the length of material.
  const std::size_t padded = given <= 16 ? 16 : given <= 24 ? 24 : 32;
  std::uint8_t material[32] = {};
  if (given > 0) std::memcpy(material, key, given);  // an empty key may come as a null pointer
  // Engine and schedule are renewed together, so the schedule is run by the engine that expanded
  // it.
  FEngine = &AESSelectEngine();
  FRounds = AESExpandKey(*FEngine, material, padded, FAdditionalBuffer);
  WipeBuffer(material, sizeof material);
}

void TCipher_Rijndael::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  FEngine->EncryptBlocks(FAdditionalBuffer, FRounds, static_cast<const std::uint8_t*>(source),
                         static_cast<std::uint8_t*>(dest), 1);
}

void TCipher_Rijndael::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  FEngine->DecryptBlocks(FAdditionalBuffer, FRounds, static_cast<const std::uint8_t*>(source),
                         static_cast<std::uint8_t*>(dest), 1);
}

// The count is in blocks, so source and dest each span 16 * count bytes and there is no size to
// check.
void TCipher_Rijndael::DoEncodeBlocks(const std::uint8_t* source, std::uint8_t* dest,
                                      std::size_t count) {
  FEngine->EncryptBlocks(FAdditionalBuffer, FRounds, source, dest, count);
}

void TCipher_Rijndael::DoDecodeBlocks(const std::uint8_t* source, std::uint8_t* dest,
                                      std::size_t count) {
  FEngine->DecryptBlocks(FAdditionalBuffer, FRounds, source, dest, count);
}

// The accumulate flag goes to the engine unchanged, so one method serves both chaining modes.
void TCipher_Rijndael::DoEncodeChain(std::uint8_t* feedback, const std::uint8_t* source,
                                     std::uint8_t* dest, std::size_t count, bool accumulate) {
  FEngine->EncryptChain(FAdditionalBuffer, FRounds, feedback, source, dest, count, accumulate);
}

void TCipher_Rijndael::DoDecodeChain(std::uint8_t* feedback, const std::uint8_t* source,
                                     std::uint8_t* dest, std::size_t count, bool accumulate) {
  FEngine->DecryptChain(FAdditionalBuffer, FRounds, feedback, source, dest, count, accumulate);
}

TGCM::TCounterHashMethod TCipher_Rijndael::CounterHashMethod() {
#if defined(__x86_64__)
  // The test is made against the engine held now, so the answer belongs to the current Init. The
  // returned function captures this and must not outlive the cipher object.
  if (AESGCMVaesAvailable(*FEngine))
    return
        [this](const std::uint64_t* widePowers, std::uint8_t* counter, std::uint8_t* state,
               const std::uint8_t* source, std::uint8_t* dest, std::size_t blocks, bool encoding) {
          // Schedule and round count are read at each call, not copied when the function is made.
          AESGCMVaesCrypt(FAdditionalBuffer, FRounds, widePowers, counter, state, source, dest,
                          blocks, encoding);
        };
#endif
  // An empty function tells the caller that there is no combined method and that it has to encrypt
  // and hash by other means.
  return {};
}
