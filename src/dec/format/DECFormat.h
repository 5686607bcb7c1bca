#pragma once
// The format catalogue: hexadecimal, the 32- and 64-symbol encodings, Radix-64 armour,
// uuencode and xxencode lines, C-style escapes, byte swaps and UTF-8/UTF-16 conversion.
// Each class is a descriptor (ClassDesc); call its class functions through it, for
// example TFormat_HEX::ClassDesc.Encode(bytes).

#include <cstdint>

#include "dec/format/DECFormatBase.h"

class TFormat_HEX : public TDECFormat {
  DEC_FORMAT_CLASS_BODY(TFormat_HEX, TDECFormat)
};
class TFormat_HEXL : public TFormat_HEX {
  DEC_FORMAT_CLASS_BODY(TFormat_HEXL, TFormat_HEX)
};
class TFormat_Base16 : public TFormat_HEX {
  DEC_FORMAT_CLASS_BODY(TFormat_Base16, TFormat_HEX)
};
class TFormat_Base16L : public TFormat_HEXL {
  DEC_FORMAT_CLASS_BODY(TFormat_Base16L, TFormat_HEXL)
};

class TFormat_DECMIME32 : public TFormat_HEX {
  DEC_FORMAT_CLASS_BODY(TFormat_DECMIME32, TFormat_HEX)
};
class TFormat_MIME32 : public TFormat_DECMIME32 {
  DEC_FORMAT_CLASS_BODY(TFormat_MIME32, TFormat_DECMIME32)
};

class TFormat_Base32 : public TFormat_HEX {
  DEC_FORMAT_CLASS_BODY(TFormat_Base32, TFormat_HEX)
};

class TFormat_Base64 : public TFormat_HEX {
  DEC_FORMAT_CLASS_BODY(TFormat_Base64, TFormat_HEX)
};
class TFormat_MIME64 : public TFormat_Base64 {
  DEC_FORMAT_CLASS_BODY(TFormat_MIME64, TFormat_Base64)
};

// The OpenPGP armour body: Base64 lines and a CRC-24 checksum line.
class TFormat_Radix64 : public TFormat_Base64 {
  DEC_FORMAT_CLASS_BODY(TFormat_Radix64, TFormat_Base64)
  // Characters per line of encoded text, shared by the class and its descendants;
  // initially 76.
  static std::uint32_t GetCharsPerLine();
  // Raises EArgumentOutOfRangeException "Invalid number of chars per line: 0" for 0.
  static void SetCharsPerLine(std::uint32_t value);
};
class TFormat_PGP : public TFormat_Radix64 {
  DEC_FORMAT_CLASS_BODY(TFormat_PGP, TFormat_Radix64)
};

class TFormat_BCryptBSD : public TFormat_Base64 {
  DEC_FORMAT_CLASS_BODY(TFormat_BCryptBSD, TFormat_Base64)
};

class TFormat_UU : public TDECFormat {
  DEC_FORMAT_CLASS_BODY(TFormat_UU, TDECFormat)
};
class TFormat_XX : public TFormat_UU {
  DEC_FORMAT_CLASS_BODY(TFormat_XX, TFormat_UU)
};

class TFormat_ESCAPE : public TDECFormat {
  DEC_FORMAT_CLASS_BODY(TFormat_ESCAPE, TDECFormat)
};

class TFormat_BigEndian16 : public TDECFormat {
  DEC_FORMAT_CLASS_BODY(TFormat_BigEndian16, TDECFormat)
};
class TFormat_BigEndian32 : public TDECFormat {
  DEC_FORMAT_CLASS_BODY(TFormat_BigEndian32, TDECFormat)
};
class TFormat_BigEndian64 : public TDECFormat {
  DEC_FORMAT_CLASS_BODY(TFormat_BigEndian64, TDECFormat)
};
class TFormat_UTF16 : public TFormat_BigEndian16 {
  DEC_FORMAT_CLASS_BODY(TFormat_UTF16, TFormat_BigEndian16)
};

// UTF-8 text to UTF-16 code units (low byte first) and back.
class TFormat_UTF8 : public TDECFormat {
  DEC_FORMAT_CLASS_BODY(TFormat_UTF8, TDECFormat)
};
