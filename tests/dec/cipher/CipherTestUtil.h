#pragma once
// Helpers of the cipher tests: the exact exception checks, the hexadecimal and OpenSSL
// helpers of the shared support.

#include <gtest/gtest.h>

#include "dec/core/DECTypes.h"
#include "support/CipherOracles.h"
#include "support/Raised.h"
#include "support/TestSupport.h"
