#pragma once
// The ciphers of the 2.0 to 3.2 file formats: each derives its XOR sequence from the key
// material in its own way.
//   TCipher_HlxMorvex20  no key; the bytes 0, 1, ..., 255
//   TCipher_HlxMorvex21  a key number 1 to 255 as decimal text; K, K + 1, ... (mod 256), 256 bytes
//   TCipher_HlxMorvex22  the same with 1 to 256 (256 gives the 2.0 sequence)
//   TCipher_HlxMorvex30  the password bytes
//   TCipher_HlxMorvex32  the password bytes from the second on, the last one twice
// A key number out of range raises EDECException "Key must be a number between %d and %d".

#include <cstdint>

#include "legacy/RepeatingXorSequence.h"

class TCipher_HlxMorvex20 : public TCipher_HlxMorvexOldCipher {
  DEC_CLASS_BODY(TCipher_HlxMorvex20, TCipher_HlxMorvexOldCipher, TDECCipherClassDesc)

 public:
  // KeySize 0: the cipher takes no key.
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
};

class TCipher_HlxMorvex21 : public TCipher_HlxMorvexOldCipher {
  DEC_CLASS_BODY(TCipher_HlxMorvex21, TCipher_HlxMorvexOldCipher, TDECCipherClassDesc)

 protected:
  void DoInit(const void* key, std::int32_t size) override;
};

class TCipher_HlxMorvex22 : public TCipher_HlxMorvexOldCipher {
  DEC_CLASS_BODY(TCipher_HlxMorvex22, TCipher_HlxMorvexOldCipher, TDECCipherClassDesc)

 protected:
  void DoInit(const void* key, std::int32_t size) override;
};

class TCipher_HlxMorvex30 : public TCipher_HlxMorvexOldCipher {
  DEC_CLASS_BODY(TCipher_HlxMorvex30, TCipher_HlxMorvexOldCipher, TDECCipherClassDesc)
};

class TCipher_HlxMorvex32 : public TCipher_HlxMorvexOldCipher {
  DEC_CLASS_BODY(TCipher_HlxMorvex32, TCipher_HlxMorvexOldCipher, TDECCipherClassDesc)

 protected:
  void DoInit(const void* key, std::int32_t size) override;
};
