#pragma once
// The 1.0 text format, keyless: the signature "MVX" 01 01, one group of three bytes per
// plaintext byte, then the trailer 01 01 01. A group is 0x24, a code, and 0x10 for a
// capital letter or the byte itself for anything else; the codes come from a table that
// turns by one position per byte over the whole file. Only printable ASCII (0x20 to 0x7E)
// can be encrypted.
//
// Both operations raise "Output filename must not be empty" for an empty output name and
// report progress as "Morvex 1.0 encoding" / "Morvex 1.0 decoding". The output appears
// only when the operation has succeeded.

#include <string>

#include "util/MorvexProgress.h"

// Raises "Only ASCII text files can be encrypted with Morvex 1.0" for a byte outside the
// printable range. With ConvertToUpperCase small letters are encrypted as capitals.
void Morvex10_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         bool convertToUpperCase, const TMvProgressEvent& onProgress);
// Raises "This file was not encrypted with Morvex 1.0" when the size, the signature or
// the trailer is wrong. Groups it does not recognise yield nothing.
void Morvex10_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         const TMvProgressEvent& onProgress);
