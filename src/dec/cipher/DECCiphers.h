#pragma once
// The cipher catalogue: the registration order of the cipher registry.

#include "dec/core/DECBaseClass.h"

// Registers the catalogue's classes, then the legacy ciphers, in their fixed order.
// Classes not linked into the program are passed over.
void RegisterCipherCatalogue(TDECClassList& list);
