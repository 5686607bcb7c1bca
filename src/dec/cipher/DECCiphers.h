#pragma once
// The cipher catalogue: the registry holds the library's ciphers in a fixed order (see
// TDECCipher::ClassList), and the layers above add their own after them.

#include <span>

#include "dec/core/DECBaseClass.h"

// Appends Classes to the cipher registry in their order; a class already there raises
// EDECException.
void RegisterCipherClasses(std::span<const TDECClass> classes);
