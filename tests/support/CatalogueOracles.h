#pragma once
// Independent implementations of the catalogue's hash algorithms, each fed the same pieces
// of input one after another: mhash, Crypto++ and OpenSSL.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dec/core/DECTypes.h"
#include "dec/hash/DECHashBase.h"

using TPieces = std::vector<TByteView>;

// mhash by its hashid (MHASH_RIPEMD160, ...).
TBytes MhashDigest(int hashId, const TPieces& pieces);
// mhash's HAVAL with any pass count (its hashids fix 3 passes); DigestBits 128 ... 256.
TBytes MhashHaval(int passes, int digestBits, const TPieces& pieces);
// Crypto++ by algorithm name: "MD2", "MD4", "MD5", "RIPEMD-128", "RIPEMD-160", "RIPEMD-256",
// "RIPEMD-320", "Tiger", "Whirlpool", "Panama".
TBytes CryptoppDigest(const std::string& name, const TPieces& pieces);
// OpenSSL EVP by digest name (the legacy provider is loaded for MD4, RIPEMD-160, Whirlpool).
// Empty when this OpenSSL lacks the digest.
TBytes OpenSSLDigestOfPieces(const std::string& name, const TPieces& pieces);

// Message lengths for differential runs: every length around one and two blocks of the
// catalogue's block sizes, and a few long ones.
std::vector<std::size_t> DifferentialLengths();

// Cuts Data into pieces of pseudo-random lengths (1 .. MaxPiece), the same for a seed.
TPieces SplitRandomly(TByteView data, std::uint32_t seed, std::size_t maxPiece);

// The digest of a hash class over the pieces, one Calc call per piece. Setup, if given,
// runs on the new instance before Init (to set Rounds and the like).
using THashSetup = std::function<void(TDECHash&)>;
TBytes ClassDigest(TDECHashClass cls, const TPieces& pieces, const THashSetup& setup = {});

// Over every differential length: the class's digest of the whole message, and of the
// message split into random pieces where SplitComparable allows, equals the oracle's digest.
// Stops at the first mismatch and reports it as a test failure.
void ExpectClassMatchesOracle(TDECHashClass cls, const std::function<TBytes(TByteView)>& oracle,
                              const THashSetup& setup = {},
                              const std::function<bool(std::size_t)>& splitComparable = {});
