#pragma once
// Coding an input piece by piece, for the formats whose result over a whole input is the
// results over its pieces one after another once the pieces are cut at the format's own
// boundary: the bytes it gives are exactly those of the whole-input call.
//
// Streamed: hexadecimal (HEX, HEXL, Base16, Base16L) both ways, and the 64-symbol
// encodings Base64, MIME64 and BCryptBSD both ways: an encoding cuts after whole groups of
// three bytes, a decoding carries an unfinished group of symbols. TFormat_Copy is its input.
// Whole input only, as their result depends on all of it: Radix-64 and PGP (line breaks by
// the total length, a CRC-24 over everything), the byte swaps and UTF-16 (by the total
// size), UTF-8, the 32-symbol encodings, uuencode and xxencode (line structure) and the
// C-style escapes.

#include <memory>

#include "dec/format/DECFormatBase.h"

// Where a stream's result goes.
class TDECFormatOutput {
 public:
  virtual ~TDECFormatOutput() = default;
  virtual void Append(TByteView bytes) = 0;
  // Drops everything appended so far (a hexadecimal prefix such as 0x ends there).
  virtual void Restart() = 0;
};

class TDECFormatStream {
 public:
  virtual ~TDECFormatStream() = default;
  // The next piece of the input; what it completes goes to Output.
  virtual void Write(TByteView piece, TDECFormatOutput& output) = 0;
  // The end of the input: what was held back goes to Output.
  virtual void Finish(TDECFormatOutput& output) = 0;
};

// Null when the format's result in this direction depends on its whole input.
std::unique_ptr<TDECFormatStream> OpenFormatStream(TDECFormatClass format, bool decode);
