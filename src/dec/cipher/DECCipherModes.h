#pragma once
// TDECCipherModes: Encode / Decode of any length in the ten block modes on top of the
// algorithm's one-buffer primitive. cmCBCx, cmCTSx, cmCFS8 and cmCFSx are this library's
// own constructions (files written with them must stay readable), not the published
// modes of similar names:
//   CBCx  CBC over whole blocks; a partial final block goes through CFB8 and ends the
//         message.
//   CTSx  C_i = E(M_i ^ F_(i-1)), F_i = F_(i-1) ^ C_i; a partial final block goes through
//         CFS8 and ends the message. No ciphertext is stolen.
//   CFS8  like CFB8, but the ciphertext byte is XORed into the last byte of the shifted
//         register instead of replacing it.
//   CFSx  full-block cipher feedback where each ciphertext byte is XORed into the register.
// The full-block feedback modes (CFBx, OFBx, CFSx) remember the unused rest of the last
// key block, so a message split into calls of any sizes gives the same bytes.
//
// Source and Dest may be the same memory in every mode; partially overlapping ranges are
// not supported.

#include <cstdint>
#include <memory>
#include <vector>

#include "dec/cipher/DECCipherBase.h"
#include "dec/cipher/DECCipherModesGCM.h"

class TDECCipherModes : public TDECCipher {
  DEC_CLASS_BODY(TDECCipherModes, TDECCipher, TDECCipherClassDesc)

 public:
  ~TDECCipherModes() override;

  // Refused in csNew, csDecode and csPadded.
  void Encode(const void* source, void* dest, std::int32_t dataSize);
  // Refused in csNew, csEncode and csPadded.
  void Decode(const void* source, void* dest, std::int32_t dataSize);

  // Base Done, then in cmGCM the comparison of a given expected tag with the calculated
  // one (EDECCipherAuthenticationException; the cipher is in csDone by then).
  void Done() override;

  // Authentication properties: only in cmGCM, else EDECCipherException.
  TBytes DataToAuthenticate() const;
  void SetDataToAuthenticate(const TBytes& data);
  // Stored in whole bytes: 100 reads back as 96. Accepts 0 to 128 (default 128).
  std::int32_t AuthenticationResultBitLength() const;
  void SetAuthenticationResultBitLength(std::int32_t bitLength);
  // The tag of the last cmGCM Encode / Decode call.
  TBytes CalculatedAuthenticationResult() const;
  TBytes ExpectedAuthenticationResult() const;
  void SetExpectedAuthenticationResult(const TBytes& tag);
  // In cmGCM the engine's list, in any other mode [0].
  TStandardBitLengths GetStandardAuthenticationTagBitLengths() const;

 protected:
  void InitAuthentication(TByteView iVector) override;
  void ApplyMode() override;
  // The cipher's fused counter-mode and GHASH pass for cmGCM, if it has one for this key and
  // CPU (none by default).
  virtual TGCM::TCounterHashMethod CounterHashMethod() { return {}; }

  virtual void EncodeECBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeOFB8(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeCFB8(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeCFS8(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeCFBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeOFBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeCFSx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeCBCx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeCTSx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void EncodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeECBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeOFB8(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeCFB8(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeCFS8(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeCFBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeOFBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeCFSx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeCBCx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeCTSx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);
  virtual void DecodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size);

  // The inverse of DoEncodeChain: Count whole blocks of CBCx (Accumulate false) or CTSx
  // (Accumulate true) from the feedback register. Source and Dest may be the same memory.
  virtual void DoDecodeChain(std::uint8_t* feedback, const std::uint8_t* source, std::uint8_t* dest,
                             std::size_t count, bool accumulate);

  // Exists exactly while Mode is cmGCM (and the block size allows it).
  std::unique_ptr<TGCM> FGCM;

 private:
  void Dispatch(const void* source, void* dest, std::int32_t dataSize, bool encoding);
  void ECBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size, bool encoding);
  // CFB8, OFB8 and CFS8: per byte one block encryption of the register, whose first byte k
  // is XORed onto the data; the register shifts left by a byte and Refill(last, c, k) sets
  // its last byte from k and the ciphertext byte c.
  template <typename Refill>
  void ByteFeedback(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size,
                    bool encoding, Refill refill);
  // CFBx and CFSx: the key block is the encryption of the register, which takes the
  // ciphertext through Take(register, c, n) (copied in, CFBx; XORed in, CFSx).
  template <typename Take>
  void CipherFeedback(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size,
                      bool encoding, Take take);
  // CBCx (Accumulate false) and CTSx (Accumulate true) over any length.
  void Chained(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size, bool accumulate,
               bool encoding);
  // The engine, for the authentication properties and the cmGCM operations.
  TGCM& Engine() const;
};
