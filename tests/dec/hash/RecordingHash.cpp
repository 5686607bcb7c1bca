/*
 * Defines the recording test hash as a class derived from TDECHashBit.
 */
#include "RecordingHash.h"

DEC_DEFINE_HASH_CLASS(TRecordingHash, TDECHashBit);
