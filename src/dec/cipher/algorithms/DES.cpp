/*
 * Connects the DES block functions to six cipher classes that differ in key length, block length
 * and pass order. Context sizes the schedule buffer, DoInit fills it through MakeSchedules, and
 * DoEncode and DoDecode pick schedules from it by index through S, so DoInit has to run first. The
 * schedule order in DoInit, the indices used later and the count given in Context must change
 * together. The wide-block classes inherit DoInit from 2DES or 3DES and replace only the context
 * and the block processing.
 */
#include "dec/cipher/algorithms/DES.h"

#include <cstring>

#include "dec/cipher/algorithms/KeyMaterial.h"

using dec_algo::DESKeySchedule;

DEC_DEFINE_ABSTRACT_CIPHER_CLASS(TCipher_DESBase, TDECFormattedCipher);
DEC_DEFINE_CIPHER_CLASS(TCipher_1DES, TCipher_DESBase);
DEC_DEFINE_CIPHER_CLASS(TCipher_2DES, TCipher_DESBase);
DEC_DEFINE_CIPHER_CLASS(TCipher_3DES, TCipher_DESBase);
DEC_DEFINE_CIPHER_CLASS(TCipher_2DDES, TCipher_2DES);
DEC_DEFINE_CIPHER_CLASS(TCipher_3DDES, TCipher_3DES);
DEC_DEFINE_CIPHER_CLASS(TCipher_3TDES, TCipher_3DES);

namespace {

// schedules counts DESKeySchedule entries of 128 bytes, so six of them ask for a buffer of 768
// bytes. It must be at least the number of plans the class passes to MakeSchedules.
constexpr TCipherContext DESContext(std::int32_t keySize, std::int32_t blockSize,
                                    std::int32_t schedules) {
  return {keySize, blockSize, blockSize, 128 * schedules,
          false,   1,         1,         CipherTypeOf({ctBlock, ctSymmetric})};
}

}  // namespace

TCipherContext TCipher_DESBase::Context() { RaiseAbstractError(ClassDesc.ShortName()); }
TCipherContext TCipher_1DES::Context() { return DESContext(8, 8, 2); }
TCipherContext TCipher_2DES::Context() { return DESContext(16, 8, 4); }
TCipherContext TCipher_3DES::Context() { return DESContext(24, 8, 6); }
TCipherContext TCipher_2DDES::Context() { return DESContext(16, 16, 4); }
TCipherContext TCipher_3DDES::Context() { return DESContext(24, 16, 6); }
TCipherContext TCipher_3TDES::Context() { return DESContext(24, 24, 6); }

// Writes one schedule per plan, in list order, from the start of the buffer, with no check against
// the buffer's size. A key longer than 24 bytes is cut, a shorter one is zero-filled, and the
// padded copy is wiped on return. KeyIndex may be 0 to 2, as 8 * 2 + 8 reaches the end of the 24
// bytes.
void TCipher_DESBase::MakeSchedules(const void* key, std::int32_t size,
                                    std::initializer_list<TSchedulePlan> plans) {
  TZeroPaddedKey<24> k(key, size);
  auto* schedules = &ScheduleIn<DESKeySchedule>(FAdditionalBuffer);
  for (const TSchedulePlan& plan : plans)
    dec_algo::DESMakeSchedule(k.Bytes + 8 * plan.KeyIndex, plan.Direction == Dec, *schedules++);
}

const DESKeySchedule& TCipher_DESBase::S(int i) const {
  return (&ScheduleIn<DESKeySchedule>(FAdditionalBuffer))[i];
}

// Decoding works because the word exchange is its own inverse: running the opposite schedules in
// reverse order undoes each layer in turn.
void TCipher_DESBase::WideBlock(int first, int second, int third, const void* source, void* dest,
                                std::int32_t size) const {
  CheckBlockSize(size);
  const std::uint8_t* in = Bytes(source);
  std::uint8_t* out = Bytes(dest);
  const int parts = size / 8;
  // With 16 bytes only words 1 and 2 change places; with 24 bytes words 3 and 4 do so as well. The
  // first and last words stay put, and each exchanged pair straddles two DES blocks, which carries
  // data from one block into the next.
  auto exchangeWords = [out, parts] {
    // Words 1 and 2 (and 3 and 4 for three parts), 32 bits each.
    for (int w = 1; w + 1 < 2 * parts; w += 2) {
      std::uint8_t t[4];
      std::memcpy(t, out + 4 * w, 4);
      std::memmove(out + 4 * w, out + 4 * (w + 1), 4);
      std::memcpy(out + 4 * (w + 1), t, 4);
    }
  };
  // Only this layer reads the source; the later ones work in place on dest.
  for (int p = 0; p < parts; ++p) dec_algo::DESProcessBlock(S(first), in + 8 * p, out + 8 * p);
  exchangeWords();
  for (int p = 0; p < parts; ++p) dec_algo::DESProcessBlock(S(second), out + 8 * p, out + 8 * p);
  exchangeWords();
  for (int p = 0; p < parts; ++p) dec_algo::DESProcessBlock(S(third), out + 8 * p, out + 8 * p);
}

// 1DES: S0 = enc K1, S1 = dec K1.
void TCipher_1DES::DoInit(const void* key, std::int32_t size) {
  MakeSchedules(key, size, {{0, Enc}, {0, Dec}});
}
void TCipher_1DES::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  dec_algo::DESProcessBlock(S(0), Bytes(source), Bytes(dest));
}
void TCipher_1DES::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  dec_algo::DESProcessBlock(S(1), Bytes(source), Bytes(dest));
}

// 2DES: S0 = enc K1, S1 = dec K2, S2 = dec K1, S3 = enc K2.
void TCipher_2DES::DoInit(const void* key, std::int32_t size) {
  // Entries 2 and 3 are the opposites of entries 0 and 1, so decoding uses 2, 3, 2 where encoding
  // uses 0, 1, 0.
  MakeSchedules(key, size, {{0, Enc}, {1, Dec}, {0, Dec}, {1, Enc}});
}
void TCipher_2DES::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  if (source == dest) {
    dec_algo::DESProcessBlock3(S(0), S(1), S(0), Bytes(source), Bytes(dest));
    return;
  }
  for (int pass : {0, 1, 0}) dec_algo::DESProcessBlock(S(pass), Bytes(source), Bytes(dest));
}
void TCipher_2DES::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  if (source == dest) {
    dec_algo::DESProcessBlock3(S(2), S(3), S(2), Bytes(source), Bytes(dest));
    return;
  }
  for (int pass : {2, 3, 2}) dec_algo::DESProcessBlock(S(pass), Bytes(source), Bytes(dest));
}

// 3DES: S0 = enc K1, S1 = dec K2, S2 = enc K3, S3 = dec K3, S4 = enc K2, S5 = dec K1.
void TCipher_3DES::DoInit(const void* key, std::int32_t size) {
  // The second half mirrors the first: entries 3, 4 and 5 undo entries 2, 1 and 0, so decoding can
  // walk forward through them.
  MakeSchedules(key, size, {{0, Enc}, {1, Dec}, {2, Enc}, {2, Dec}, {1, Enc}, {0, Dec}});
}
void TCipher_3DES::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  dec_algo::DESProcessBlock3(S(0), S(1), S(2), Bytes(source), Bytes(dest));
}
void TCipher_3DES::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  dec_algo::DESProcessBlock3(S(3), S(4), S(5), Bytes(source), Bytes(dest));
}

// Uses the four schedules built by the inherited TCipher_2DES::DoInit.
void TCipher_2DDES::DoEncode(const void* source, void* dest, std::int32_t size) {
  WideBlock(0, 1, 0, source, dest, size);
}
void TCipher_2DDES::DoDecode(const void* source, void* dest, std::int32_t size) {
  WideBlock(2, 3, 2, source, dest, size);
}
void TCipher_3DDES::DoEncode(const void* source, void* dest, std::int32_t size) {
  WideBlock(0, 1, 2, source, dest, size);
}
void TCipher_3DDES::DoDecode(const void* source, void* dest, std::int32_t size) {
  WideBlock(3, 4, 5, source, dest, size);
}
// The passes match those of TCipher_3DDES; the number of DES blocks joined follows from size,
// three for 24 bytes.
void TCipher_3TDES::DoEncode(const void* source, void* dest, std::int32_t size) {
  WideBlock(0, 1, 2, source, dest, size);
}
void TCipher_3TDES::DoDecode(const void* source, void* dest, std::int32_t size) {
  WideBlock(3, 4, 5, source, dest, size);
}
