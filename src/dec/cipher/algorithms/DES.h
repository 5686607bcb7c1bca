#pragma once
// The DES family: single DES, Triple DES in encrypt-decrypt-encrypt form with two or three
// keys, and the library's wide-block Triple DES constructions over two or three DES blocks.
// Every class keeps its DES schedules (128 bytes each) one after another in the key-schedule
// buffer, built from the zero-padded key split into 8-byte keys K1, K2, K3.

#include "dec/cipher/DECCipherFormats.h"
#include "dec/cipher/algorithms/DESCore.h"

class TCipher_DESBase : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_DESBase, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  enum TDESDirection { Enc, Dec };
  struct TSchedulePlan {
    int KeyIndex;  // 0 for K1, 1 for K2, 2 for K3
    TDESDirection Direction;
  };
  // Builds schedule i from Plans[i], with the key zero-padded to KeySize bytes.
  void MakeSchedules(const void* key, std::int32_t size,
                     std::initializer_list<TSchedulePlan> plans);
  const dec_algo::DESKeySchedule& S(int i) const;
  // The wide-block pattern: DES with First on each 8-byte part (Source -> Dest), exchange
  // the middle words, Second on each part, exchange again, Third on each part.
  void WideBlock(int first, int second, int third, const void* source, void* dest,
                 std::int32_t size) const;
};

class TCipher_1DES : public TCipher_DESBase {
  DEC_CLASS_BODY(TCipher_1DES, TCipher_DESBase, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};

// Each of the three passes reads the caller's Source and writes Dest, so only in-place calls
// chain them: out of place the result is the last pass alone (single DES with K1).
class TCipher_2DES : public TCipher_DESBase {
  DEC_CLASS_BODY(TCipher_2DES, TCipher_DESBase, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};

class TCipher_3DES : public TCipher_DESBase {
  DEC_CLASS_BODY(TCipher_3DES, TCipher_DESBase, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};

class TCipher_2DDES : public TCipher_2DES {
  DEC_CLASS_BODY(TCipher_2DDES, TCipher_2DES, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};

class TCipher_3DDES : public TCipher_3DES {
  DEC_CLASS_BODY(TCipher_3DDES, TCipher_3DES, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};

class TCipher_3TDES : public TCipher_3DES {
  DEC_CLASS_BODY(TCipher_3TDES, TCipher_3DES, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};
