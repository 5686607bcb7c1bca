#pragma once
// An independent reading of 4.x/5.x containers for tests, written from the layout table
// and the key, mode and integrity equations, on OpenSSL's AES block and digests. It knows
// only AES in the double-CBC mode (cmCTSx) without padding, the writer's defaults.

#include <cstdint>
#include <string>
#include <vector>

#include "dec/core/DECTypes.h"

struct TRefField {
  std::string Name;
  std::size_t Offset = 0;
  TBytes Bytes;
};

// The fields of a container in file order. Digest is the digest size of the hash; Mac the
// length of the cipher MAC of sub-formats 4 and 5 (the cipher's block size).
struct TRefContainer {
  std::vector<TRefField> Fields;
  bool Has(const std::string& name) const;
  const TRefField& Field(const std::string& name) const;
  // The field read as an unsigned number, most significant byte first (BigEndian) or last.
  std::uint64_t Number(const std::string& name, bool bigEndian) const;
  // The fields from the first to the one named, inclusive, as they lie in the file.
  std::vector<std::string> Names() const;
};

// Raises std::runtime_error when the bytes do not split into the fields exactly.
TRefContainer RefParse(const TBytes& file, int version, std::size_t digestSize,
                       std::size_t macSize);

// OpenSSL digest names: "SHA1", "SHA512", "SHA3-512".
TBytes RefKdfx(const char* digest, const TBytes& data, const TBytes& seed, std::size_t size,
               std::uint32_t index);

// CTSx with AES under Key: decrypts Data (the last partial block through CFS8) from the
// initial register IV (an empty IV means the encryption of 16 filler bytes 0xFF); Mac
// receives the encryption of the final register.
TBytes RefDecryptCTSx(const TBytes& key, const TBytes& iv, const TBytes& data, TBytes& mac);

struct TRefPlain {
  TBytes Data;       // the plaintext, inflated when the flags say so
  std::string Name;  // the stored name (sub-format 3: decrypted), UTF-8
};

// Reads a container of any sub-format written with AES in cmCTSx without padding and KDFx,
// checks every integrity value it carries (cipher MAC, nested hash, HMAC, terminus) and
// returns the plaintext. Raises std::runtime_error naming the first check that fails.
// FixedNamePassword is the 8-byte key of sub-format 3 names.
TRefPlain RefDecrypt(const TBytes& file, int version, const char* digest,
                     const std::string& passwordBytes, const TBytes& fixedNamePassword = {});
