#pragma once
// The 2.0, 2.1, 2.2, 3.0 and 3.2 file formats: the bare file XORed with the repeating
// sequence of the version's cipher, no header, no check value, the same length as the
// plain file. Encrypting and decrypting are the same transformation; a wrong key is
// never noticed.
//
// Every operation raises "Output filename must not be empty" for an empty output name,
// reports progress as "Encode stream" / "Decode stream", and leaves the output only when
// it has succeeded. The key checks of the ciphers apply: 2.1 and 2.2 raise "Key must be a
// number between %d and %d", 3.0 and 3.2 "No Keymaterial given (Security Issue)" for an
// empty password. Passwords are 8-bit text.

#include <cstdint>
#include <string>

#include "util/MorvexProgress.h"

void Morvex20_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         const TMvProgressEvent& onProgress);
void Morvex20_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         const TMvProgressEvent& onProgress);
void Morvex21_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         std::int32_t key, const TMvProgressEvent& onProgress);
void Morvex21_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         std::int32_t key, const TMvProgressEvent& onProgress);
void Morvex22_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         std::int32_t key, const TMvProgressEvent& onProgress);
void Morvex22_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         std::int32_t key, const TMvProgressEvent& onProgress);
void Morvex30_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         const std::string& password, const TMvProgressEvent& onProgress);
void Morvex30_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         const std::string& password, const TMvProgressEvent& onProgress);
void Morvex32_EncodeFile(const std::string& inFileName, const std::string& outFileName,
                         const std::string& password, const TMvProgressEvent& onProgress);
void Morvex32_DecodeFile(const std::string& inFileName, const std::string& outFileName,
                         const std::string& password, const TMvProgressEvent& onProgress);
