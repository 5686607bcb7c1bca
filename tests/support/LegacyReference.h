#pragma once
// The legacy formats written straight from their closed forms, for comparison with the
// chunked, table-driven implementation.

#include <cstdint>
#include <string>

#include "dec/core/DECTypes.h"

// The whole 1.0 file of Plain (printable ASCII only): the k-th byte c gives 24, C8 +
// ((n + k) mod 26), 10 for a capital with index n, else 24, C8 + (k mod 26), c.
TBytes Mv10Encoded(const TBytes& plain, bool convertToUpperCase);
// What the groups from offset 5 of a framed 1.0 file decode to (k counts every group).
TBytes Mv10Decoded(const TBytes& file);

enum class TLegacyVersion { V20, V21, V22, V30, V32 };
// The XOR sequence of a version for its key material (the key number as text for 2.x).
TBytes LegacySequence(TLegacyVersion version, const std::string& keyMaterial);
// Data[i] XOR Sequence[i mod length].
TBytes XorWithSequence(const TBytes& data, const TBytes& sequence);
