#pragma once
// The values by which the older sub-formats are checked, the same for writer and reader:
// the integrity value of the plaintext (sub-formats 1 to 3) and the closing bytes
// (sub-formats 2 and 3).

#include "container/MorvexParameters.h"
#include "dec/core/DECTypes.h"

// From the digest of the plaintext, with H the digest of a byte string:
// D (1), H(D | Seed | P) (2), H(D | Seed | H(Seed | H(Seed | P))) (3).
TBytes Morvex4X_IntegrityValue(TMv4FormatVersion version, TDECHashClass hashClass,
                               TByteView plainDigest, TByteView seed, TByteView password);

// Sub-format 2: the Base64 text of "MVTERMINUS"; sub-format 3: the bytes 63 F3 DF 89 B7 27 20
// EA; the others: none.
TBytes Morvex4X_Terminus(TMv4FormatVersion version);
