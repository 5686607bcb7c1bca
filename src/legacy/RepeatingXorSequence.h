#pragma once
// TCipher_RepeatingXorSequence: every data byte is XORed with the next byte of a repeating
// sequence, which the leaf classes derive from their key material. XOR is its own inverse,
// so decoding is encoding. None of this is secure; the old file formats need it byte for
// byte. TCipher_HlxMorvexOldCipher is the common ancestor of the old formats' ciphers.

#include <cstdint>

#include "dec/cipher/DECCipherFormats.h"
#include "dec/core/DECSecretBytes.h"

// Defines the descriptor of a class of this line (Factory is nullptr for the abstract ones),
// flagged as a legacy XOR sequence, and announces it.
#define DEC_DEFINE_XOR_SEQUENCE_CLASS(Name, Parent, Factory)                           \
  constinit const TDECCipherClassDesc Name::ClassDesc{                                 \
      {#Name, &Parent::ClassDesc, TDECFamily::Cipher, Factory}, &Name::Context, true}; \
  DEC_KNOWN_CLASS(Name::ClassDesc)

class TCipher_RepeatingXorSequence : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_RepeatingXorSequence, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  // Any key length, one-byte blocks, a stream cipher.
  static TCipherContext Context();
  // A message that follows starts again at sequence byte 0.
  void Done() override;

 protected:
  // Takes the Size bytes as the sequence. The position rests on its last byte, which the
  // encryption of the one-byte vector in Init consumes, so data starts at byte 0.
  void DoInit(const void* key, std::int32_t size) override;
  // Data byte i of a message meets sequence byte i mod length, across calls; an empty
  // sequence copies the data.
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
  void WipeBuffers() override;
  // The base DoInit over a sequence a leaf has prepared.
  void InitWithSequence(TByteView sequence);

 private:
  void WipeSequence();

  TSecretBytes FKey;
  std::size_t FKeyPos = 0;
};

class TCipher_HlxMorvexOldCipher : public TCipher_RepeatingXorSequence {
  DEC_CLASS_BODY(TCipher_HlxMorvexOldCipher, TCipher_RepeatingXorSequence, TDECCipherClassDesc)
};
