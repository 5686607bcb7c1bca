#pragma once
// OpenSSL 3 keeps the old algorithms (Blowfish, CAST5, RC4, MD4, RIPEMD-160, Whirlpool, ...)
// in its legacy provider.

// Loads the legacy and default providers once for the process and unloads them at exit
// (before the leak check); false when this OpenSSL has no legacy provider.
bool LoadOpenSSLLegacyProviders();
