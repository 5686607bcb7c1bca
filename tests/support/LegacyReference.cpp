/*
 * Recomputes the old file formats one byte at a time with plain arithmetic, giving expected values
 * for comparison. Mv10Encoded and Mv10Decoded work on three-byte groups after a five-byte header,
 * while LegacySequence builds the key bytes that XorWithSequence repeats over the data. That XOR
 * undoes itself, so one call serves both directions.
 */
#include "support/LegacyReference.h"

TBytes Mv10Encoded(const TBytes& plain, bool convertToUpperCase) {
  TBytes file = {'M', 'V', 'X', 1, 1};
  for (std::size_t k = 0; k < plain.size(); ++k) {
    std::uint8_t c = plain[k];
    if (convertToUpperCase && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 32);
    const bool capital = c >= 'A' && c <= 'Z';
    const std::size_t n = capital ? c - 'A' : 0;
    file.push_back(0x24);
    // The sum wraps at 26: a Z (n = 25) at k = 2 gives 27 % 26 = 1, so 0xC9.
    file.push_back(static_cast<std::uint8_t>(0xC8 + (n + k) % 26));
    file.push_back(capital ? 0x10 : c);
  }
  file.insert(file.end(), {1, 1, 1});
  return file;
}

TBytes Mv10Decoded(const TBytes& file) {
  TBytes plain;
  for (std::size_t at = 5, k = 0; at + 3 <= file.size(); at += 3, ++k) {
    const std::uint8_t b0 = file[at], b1 = file[at + 1], b2 = file[at + 2];
    // A skipped group still advances k, so later capitals keep their shift.
    if (b0 != 0x24) continue;
    if (b2 == 0x10 && b1 >= 0xC8 && b1 <= 0xE1) {
      // The first remainder can be negative, hence the added 26: 0xC9 at k = 2 gives -1, then 25,
      // which is Z.
      const long index = ((static_cast<long>(b1) - 0xC8 - static_cast<long>(k)) % 26 + 26) % 26;
      plain.push_back(static_cast<std::uint8_t>('A' + index));
    } else if (b1 >= 0xC8 && b1 <= 0xE2) {
      plain.push_back(b2);
    }
  }
  return plain;
}

TBytes LegacySequence(TLegacyVersion version, const std::string& keyMaterial) {
  const TBytes k(keyMaterial.begin(), keyMaterial.end());
  TBytes s;
  switch (version) {
    case TLegacyVersion::V20:
      for (int j = 0; j < 256; ++j) s.push_back(static_cast<std::uint8_t>(j));
      break;
    case TLegacyVersion::V21:
    case TLegacyVersion::V22:
      // The cast wraps at 256: key number 250 gives 250 to 255, then 0 to 249.
      for (int j = 0; j < 256; ++j)
        s.push_back(static_cast<std::uint8_t>(std::stoi(keyMaterial) + j));
      break;
    case TLegacyVersion::V30:
      s = k;
      break;
    case TLegacyVersion::V32:
      // Rotates the key left by one byte, "abc" becoming "bca"; the key must not be empty.
      s.assign(k.begin() + 1, k.end());
      s.push_back(k.back());
      break;
  }
  return s;
}

TBytes XorWithSequence(const TBytes& data, const TBytes& sequence) {
  TBytes out(data.size());
  for (std::size_t i = 0; i < data.size(); ++i)
    out[i] = static_cast<std::uint8_t>(data[i] ^ sequence[i % sequence.size()]);
  return out;
}
