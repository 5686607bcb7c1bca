#pragma once
// TGCM: the Galois/Counter Mode engine behind cmGCM (NIST SP 800-38D, 128-bit blocks). It
// never sees the key, only the owning cipher's block encryption. Particular to this
// engine, and binding because containers store tags made this way:
// - the counter runs on across EncodeGCM / DecodeGCM calls until the next Init, so a
//   message split into calls uses one continuous counter sequence;
// - every call computes its tag afresh over the AAD and that call's data alone;
// - a partial block advances the counter by a whole block, also in mid-message;
// - a 12-byte vector gives J0 = IV || 00000001, every other length (0 included) the
//   GHASH derivation.

#include <cstdint>
#include <functional>
#include <vector>

#include "dec/cipher/DECGHash.h"
#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECTypes.h"

using TStandardBitLengths = std::vector<std::uint16_t>;

class TGCM {
 public:
  // Encrypts Blocks independent 16-byte blocks (Source and Dest do not overlap).
  using TEncodeBlocksMethod =
      std::function<void(const std::uint8_t* source, std::uint8_t* dest, std::size_t blocks)>;
  // A cipher's own pass over whole blocks that does the counter mode and the GHASH of the
  // ciphertext in one (as AESGCMVaesCrypt describes, the cipher supplying its key), for a
  // hash key on the wide path.
  using TCounterHashMethod = std::function<void(
      const std::uint64_t* widePowers, std::uint8_t counter[16], std::uint8_t state[16],
      const std::uint8_t* source, std::uint8_t* dest, std::size_t blocks, bool encoding)>;

  TGCM() = default;
  TGCM(const TGCM&) = delete;
  TGCM& operator=(const TGCM&) = delete;
  ~TGCM();

  // EAssertionFailed "No encryption method specified" without a method. The counter-hash
  // method is optional; it takes the whole blocks when the hash key allows it.
  void Init(TEncodeBlocksMethod encryptionMethod, TByteView initVector,
            TCounterHashMethod counterHashMethod = {});
  void EncodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  void DecodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);

  // 96, 104, 112, 120, 128.
  static TStandardBitLengths GetStandardAuthenticationTagBitLengths();

  TByteView DataToAuthenticate() const { return FDataToAuthenticate; }
  void SetDataToAuthenticate(TByteView data) {
    FDataToAuthenticate.assign(data.begin(), data.end());
  }
  // Stored in whole bytes (value div 8); the calculated tag takes that length.
  std::uint32_t AuthenticationTagBitLength() const { return FCalcAuthenticationTagLength * 8; }
  void SetAuthenticationTagBitLength(std::uint32_t bitLength);
  TByteView CalculatedAuthenticationTag() const { return FCalcAuthenticationTag; }
  void SetCalculatedAuthenticationTag(TByteView tag) {
    FCalcAuthenticationTag.assign(tag.begin(), tag.end());
  }
  TByteView ExpectedAuthenticationTag() const { return FExpectedAuthenticationTag; }
  void SetExpectedAuthenticationTag(TByteView tag) {
    FExpectedAuthenticationTag.assign(tag.begin(), tag.end());
  }

 private:
  using T128 = std::uint8_t[16];
  void Crypt(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size, bool encoding);
  // GHASH over Size bytes, the last partial block padded with zeros.
  void AbsorbPadded(T128 state, const std::uint8_t* data, std::size_t size) const;
  void AbsorbLengths(T128 state, std::uint64_t aadBytes, std::uint64_t dataBytes) const;
  void EncryptBlock(const T128 in, T128 out) const;

  TGHashKey FHashKey;
  T128 FH = {};
  T128 FY = {};
  T128 FE_K_Y0 = {};
  TSecretBytes FDataToAuthenticate;
  std::uint32_t FCalcAuthenticationTagLength = 16;
  TSecretBytes FCalcAuthenticationTag = TSecretBytes(16);
  TSecretBytes FExpectedAuthenticationTag;
  TEncodeBlocksMethod FEncryptionMethod;
  TCounterHashMethod FCounterHashMethod;
};
