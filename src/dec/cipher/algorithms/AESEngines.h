#pragma once
// The two AES engines behind AESSelectEngine.

#include "dec/cipher/algorithms/AES.h"

extern const TAESEngine AESPortableEngine;
#if defined(__x86_64__)
extern const TAESEngine AESNIEngine;
#endif
