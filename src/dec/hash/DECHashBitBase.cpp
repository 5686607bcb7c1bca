/*
 * Keeps the bit count of a message's partial last byte within 0..7 before it is stored.
 */
#include "dec/hash/DECHashBitBase.h"

DEC_DEFINE_ABSTRACT_HASH_CLASS(TDECHashBit, TDECHashExtended);

void TDECHashBit::SetFinalByteLength(std::uint8_t value) {
  if (value > 7)
    throw EDECHashException::CreateFmt("Final byte length too big (%0:d) must be 0..7",
                                       static_cast<int>(value));
  FFinalByteLength = value;
}
