#pragma once
// OpenSSL as the independent oracle of published hash algorithms.

#include "dec/core/DECTypes.h"

// The digest of Data by the OpenSSL digest of that name ("SHA256", "SHA3-512", ...).
TBytes OpenSSLDigest(const char* name, TByteView data);
// HMAC over the OpenSSL digest of that name.
TBytes OpenSSLHmac(const char* name, TByteView key, TByteView data);
// PBKDF2 with HMAC over the OpenSSL digest of that name.
TBytes OpenSSLPbkdf2(const char* name, TByteView password, TByteView salt, int iterations,
                     std::size_t keyLength);
