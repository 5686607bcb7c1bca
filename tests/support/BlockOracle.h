#pragma once
// Differential check of a block primitive against an independent implementation.

#include <functional>
#include <vector>

#include "dec/core/DECTypes.h"

// (key, one block, encrypt?) -> the transformed block.
using BlockFunction = std::function<TBytes(const TBytes& key, const TBytes& block, bool encrypt)>;

// For every key length, a number of random keys and blocks: Ours and Oracle agree in both
// directions and Ours decrypts its own output.
void ExpectSameBlockFunction(const std::vector<std::size_t>& keyLengths, std::size_t blockSize,
                             const BlockFunction& ours, const BlockFunction& oracle,
                             int keysPerLength = 8);
