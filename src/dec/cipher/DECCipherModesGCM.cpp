/*
 * Encrypts and authenticates in Galois/Counter Mode and ties that engine to the cipher object.
 * ApplyMode creates the engine, InitAuthentication gives it the block encryption and the
 * initialization vector, Encode or Decode runs Crypt, and Done compares the tags. Init has to come
 * before Crypt, which uses the hash key, the counter FY and the tag mask FE_K_Y0 derived there. FY
 * runs on from call to call, but the hash starts afresh in each, so a tag covers the data of one
 * call.
 */
#include "dec/cipher/DECCipherModesGCM.h"

#include <algorithm>
#include <cstring>

#include "dec/cipher/DECCipherModes.h"
#include "dec/core/DECUtil.h"
#include "dec/core/DECXor.h"
#include "platform/ByteOrder.h"

namespace {

// Counter blocks are encrypted this many at a time, so wide engines keep several in flight.
constexpr std::size_t kBatchBlocks = 16;

}  // namespace

TGCM::~TGCM() { WipeObjects(FH, FY, FE_K_Y0); }

TStandardBitLengths TGCM::GetStandardAuthenticationTagBitLengths() {
  return {96, 104, 112, 120, 128};
}

void TGCM::SetAuthenticationTagBitLength(std::uint32_t bitLength) {
  FCalcAuthenticationTagLength = bitLength / 8;
  FCalcAuthenticationTag.resize(FCalcAuthenticationTagLength);
}

void TGCM::EncryptBlock(const T128 in, T128 out) const { FEncryptionMethod(in, out, 1); }

void TGCM::Init(TEncodeBlocksMethod encryptionMethod, TByteView initVector,
                TCounterHashMethod counterHashMethod) {
  Assert(static_cast<bool>(encryptionMethod), "No encryption method specified");
  std::fill(FCalcAuthenticationTag.begin(), FCalcAuthenticationTag.end(), 0);
  FEncryptionMethod = std::move(encryptionMethod);
  FCounterHashMethod = std::move(counterHashMethod);

  const T128 zero = {};
  T128 h;
  EncryptBlock(zero, h);
  // Starting again under the same key with another vector gives the same hash key, so the prepared
  // FHashKey is kept.
  if (std::memcmp(h, FH, sizeof h) != 0) {
    std::memcpy(FH, h, sizeof h);
    FHashKey.SetKey(FH);
  }
  WipeBuffer(h, sizeof h);

  // A 12-byte vector becomes the counter block directly, followed by the 32-bit value 1. Other
  // lengths are hashed: 20 bytes give two padded blocks, then a length block holding 0 and 160
  // bits.
  if (initVector.size() == 12) {
    std::memcpy(FY, initVector.data(), 12);
    StoreBE32(FY + 12, 1);
  } else {
    std::memset(FY, 0, sizeof FY);
    AbsorbPadded(FY, initVector.data(), initVector.size());
    AbsorbLengths(FY, 0, initVector.size());
  }
  // Encrypted now because Crypt moves FY on, while the tag needs the mask from the starting
  // counter.
  EncryptBlock(FY, FE_K_Y0);
}

void TGCM::AbsorbPadded(T128 state, const std::uint8_t* data, std::size_t size) const {
  const std::size_t blocks = size / 16;
  if (blocks > 0) FHashKey.Absorb(state, data, blocks);
  const std::size_t rest = size % 16;
  // Zeros fill up the last block, so only the final piece of a hashed sequence may have a partial
  // block. Crypt keeps to this: each batch before its last is 256 bytes.
  if (rest > 0) {
    T128 last = {};
    std::memcpy(last, data + blocks * 16, rest);
    FHashKey.Absorb(state, last, 1);
  }
}

void TGCM::AbsorbLengths(T128 state, std::uint64_t aadBytes, std::uint64_t dataBytes) const {
  T128 lengths;
  StoreBE64(lengths, aadBytes * 8);
  StoreBE64(lengths + 8, dataBytes * 8);
  FHashKey.Absorb(state, lengths, 1);
}

void TGCM::Crypt(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size, bool encoding) {
  Assert(static_cast<bool>(FEncryptionMethod), "No encryption method specified");
  const std::size_t length = size > 0 ? static_cast<std::size_t>(size) : 0;
  T128 s = {};
  AbsorbPadded(s, FDataToAuthenticate.data(), FDataToAuthenticate.size());

  std::size_t done = 0;
  const std::uint64_t* widePowers = FHashKey.WidePowers();
  // The combined pass takes whole blocks only: of 100 bytes it handles 96 and leaves 4 to the
  // loop. The loop resumes from FY and s, so the pass has to leave both advanced.
  if (FCounterHashMethod && widePowers != nullptr && length >= 16) {
    FCounterHashMethod(widePowers, FY, s, source, dest, length / 16, encoding);
    done = length / 16 * 16;
  }
  alignas(16) std::uint8_t counters[kBatchBlocks * 16];
  alignas(16) std::uint8_t keyStream[kBatchBlocks * 16];
  while (done < length) {
    // Rounds up to cover a partial block: 300 bytes run as 16 blocks, then 3 blocks for the
    // remaining 44 bytes.
    const std::size_t blocks = std::min((length - done + 15) / 16, kBatchBlocks);
    // The counter is the last four bytes of FY, counted big-endian and wrapping there.
    std::uint32_t counter = LoadBE32(FY + 12);
    // The counter is raised before use, so the starting block, whose encryption masks the tag,
    // does not also encrypt data.
    for (std::size_t j = 0; j < blocks; ++j) {
      std::memcpy(counters + 16 * j, FY, 12);
      StoreBE32(counters + 16 * j + 12, ++counter);
    }
    StoreBE32(FY + 12, counter);
    FEncryptionMethod(counters, keyStream, blocks);
    const std::size_t bytes = std::min(blocks * 16, length - done);
    // GHASH runs over the ciphertext: before decrypting, so Dest may be Source.
    if (!encoding) AbsorbPadded(s, source + done, bytes);
    XorTo(dest + done, source + done, keyStream, bytes);
    if (encoding) AbsorbPadded(s, dest + done, bytes);
    done += bytes;
  }
  WipeBuffer(keyStream, sizeof keyStream);
  AbsorbLengths(s, FDataToAuthenticate.size(), length);

  for (std::size_t j = 0; j < 16; ++j) s[j] ^= FE_K_Y0[j];
  // A shorter tag is the leading part of the 16-byte result, so 96 bits keep the first 12 bytes.
  FCalcAuthenticationTag.assign(FCalcAuthenticationTagLength, 0);
  std::memcpy(FCalcAuthenticationTag.data(), s,
              std::min<std::size_t>(FCalcAuthenticationTagLength, sizeof s));
  WipeBuffer(s, sizeof s);
}

void TGCM::EncodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size) {
  Crypt(source, dest, size, true);
}

void TGCM::DecodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size) {
  Crypt(source, dest, size, false);
}

// TDECCipherModes in cmGCM: the engine's life and its properties ------------------------

namespace {

[[noreturn]] void RaiseGCMBlockSize() {
  throw EDECCipherException::CreateFmt("Block size must be %0:d bit for selected mode %1:s", 128,
                                       "cmGCM");
}

}  // namespace

void TDECCipherModes::ApplyMode() {
  if (FMode == cmGCM) {
    if (InstanceContext().BlockSize != 16) RaiseGCMBlockSize();
    // A new engine starts without the additional data, expected tag and tag length set on an
    // earlier one.
    FGCM = std::make_unique<TGCM>();
  } else {
    FGCM.reset();
  }
}

void TDECCipherModes::InitAuthentication(TByteView iVector) {
  if (FMode != cmGCM) return;
  // Counter mode needs the block encryption for decoding too, so the engine gets no decryption
  // method.
  Engine().Init([this](const std::uint8_t* s, std::uint8_t* d,
                       std::size_t blocks) { DoEncodeBlocks(s, d, blocks); },
                iVector, CounterHashMethod());
}

void TDECCipherModes::Done() {
  TDECCipher::Done();
  if (FMode != cmGCM || !FGCM) return;
  // With no expected tag the comparison is skipped. Decode has already written its output, so a
  // mismatch shows up only here, after the plaintext is in Dest.
  const TByteView expected = FGCM->ExpectedAuthenticationTag();
  if (!expected.empty() && !ConstantTimeEqual(expected, FGCM->CalculatedAuthenticationTag()))
    throw EDECCipherAuthenticationException(
        "Calculated authentication value does not match given expected value");
}

TGCM& TDECCipherModes::Engine() const {
  if (FMode != cmGCM)
    throw EDECCipherException::CreateFmt("Invalid mode for this method. Mode must be %0:s",
                                         "cmGCM");
  // cmGCM stays selected after a refused block size, but without an engine.
  if (!FGCM) RaiseGCMBlockSize();
  return *FGCM;
}

void TDECCipherModes::EncodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size) {
  Engine().EncodeGCM(source, dest, size);
}

void TDECCipherModes::DecodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size) {
  Engine().DecodeGCM(source, dest, size);
}

TBytes TDECCipherModes::DataToAuthenticate() const {
  return RevealedBytes(Engine().DataToAuthenticate());
}

void TDECCipherModes::SetDataToAuthenticate(const TBytes& data) {
  Engine().SetDataToAuthenticate(data);
}

std::int32_t TDECCipherModes::AuthenticationResultBitLength() const {
  return static_cast<std::int32_t>(Engine().AuthenticationTagBitLength());
}

void TDECCipherModes::SetAuthenticationResultBitLength(std::int32_t bitLength) {
  TGCM& engine = Engine();
  // Checked here because the engine's setter takes the length as it is.
  if (bitLength < 0 || bitLength > 128)
    throw EDECCipherException::CreateFmt("Authentication tag length of %d bit not supported",
                                         bitLength);
  engine.SetAuthenticationTagBitLength(static_cast<std::uint32_t>(bitLength));
}

TBytes TDECCipherModes::CalculatedAuthenticationResult() const {
  return RevealedBytes(Engine().CalculatedAuthenticationTag());
}

TBytes TDECCipherModes::ExpectedAuthenticationResult() const {
  return RevealedBytes(Engine().ExpectedAuthenticationTag());
}

void TDECCipherModes::SetExpectedAuthenticationResult(const TBytes& tag) {
  Engine().SetExpectedAuthenticationTag(tag);
}

TStandardBitLengths TDECCipherModes::GetStandardAuthenticationTagBitLengths() const {
  // Answers without Engine(), so unlike the other authentication properties it does not throw in
  // other modes.
  if (FMode != cmGCM) return {0};
  return TGCM::GetStandardAuthenticationTagBitLengths();
}
