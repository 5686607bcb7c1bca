#pragma once
// GHASH from its definition, the reference of the GHASH and GCM tests.

#include "dec/core/DECTypes.h"

// X times Y in GF(2^128) bit by bit, in the bit order of SP 800-38D (Algorithm 1), on
// 16-byte blocks.
TBytes GHashReferenceMultiply(TByteView x, TByteView y);
