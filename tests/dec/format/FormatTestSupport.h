/*
 * Gives the format tests one table of format classes to loop over, short calls that encode and
 * decode strings through a class pointer, and a guard for the one setting they share. That
 * setting, the Radix-64 line length, is static, so a change made in one test would carry over into
 * later ones.
 */
#pragma once
// Helpers of the format tests.

#include <string>

#include "dec/format/DECFormat.h"

// Every format class, registered or not.
inline const TDECFormatClass AllFormats[] = {
    &TFormat_Copy::ClassDesc,        &TFormat_HEX::ClassDesc,
    &TFormat_HEXL::ClassDesc,        &TFormat_DECMIME32::ClassDesc,
    &TFormat_Base32::ClassDesc,      &TFormat_Base64::ClassDesc,
    &TFormat_Radix64::ClassDesc,     &TFormat_BCryptBSD::ClassDesc,
    &TFormat_UU::ClassDesc,          &TFormat_XX::ClassDesc,
    &TFormat_ESCAPE::ClassDesc,      &TFormat_BigEndian16::ClassDesc,
    &TFormat_BigEndian32::ClassDesc, &TFormat_BigEndian64::ClassDesc,
    &TFormat_UTF8::ClassDesc,        &TFormat_UTF16::ClassDesc,
    &TFormat_Base16::ClassDesc,      &TFormat_Base16L::ClassDesc,
    &TFormat_MIME32::ClassDesc,      &TFormat_MIME64::ClassDesc,
    &TFormat_PGP::ClassDesc};

// Restores the Radix-64 line length when a test ends.
class RadixLineGuard {
 public:
  RadixLineGuard() : saved_(TFormat_Radix64::GetCharsPerLine()) {}
  ~RadixLineGuard() { TFormat_Radix64::SetCharsPerLine(saved_); }
  // Copying is barred because a second guard would write the saved length again at a moment of its
  // own.
  RadixLineGuard(const RadixLineGuard&) = delete;
  RadixLineGuard& operator=(const RadixLineGuard&) = delete;

 private:
  std::uint32_t saved_;
};

inline std::string Enc(TDECFormatClass format, const std::string& data) {
  return format->Encode(data);
}
inline std::string Dec(TDECFormatClass format, const std::string& text) {
  return format->Decode(text);
}
