/*
 * Computes reference digests with three libraries and holds the digests of a hash class against
 * them. Input travels as a list of views, so the same message can be given whole or cut up without
 * copying it. The comparison walks a fixed set of lengths, asks the oracle once per length for the
 * whole message, and expects that digest from the class for the whole message and for its split
 * forms.
 */
#include "support/CatalogueOracles.h"

#include "support/OpenSSLProviders.h"
#include "support/TestSupport.h"

// Must stand before the Crypto++ headers: it makes them declare the Weak namespace, through which
// MD2, MD4, MD5 and Panama are named below.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md2.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/panama.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/tiger.h>
#include <cryptopp/whrlpool.h>
#include <gtest/gtest.h>
#include <mhash.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

// The HAVAL entry points that libmhash exports beside its fixed-pass hashids.
extern "C" {
// The library fills this structure through a pointer, so the order and widths of the fields have
// to agree with its own. Nothing here reads spare, which adds 64 bytes at the end.
struct THavalContext {
  std::uint16_t passes, hashLength;
  std::uint32_t digest[8];
  std::uint8_t block[128];
  std::uint32_t occupied;
  std::uint32_t bitCount[2];
  std::uint32_t temp[8];
  std::uint8_t spare[64];
};
int havalInit(THavalContext* hcp, std::uint32_t passes, std::uint32_t length);
int havalUpdate(THavalContext* hcp, const std::uint8_t* data, std::uint32_t length);
int havalFinal(THavalContext* hcp, std::uint8_t* digest);
}

TBytes MhashDigest(int hashId, const TPieces& pieces) {
  MHASH td = mhash_init(static_cast<hashid>(hashId));
  if (td == MHASH_FAILED) throw std::runtime_error("mhash_init failed");
  for (const auto& p : pieces) mhash(td, p.data(), static_cast<mutils_word32>(p.size()));
  // Despite its name, this mhash call returns the digest size in bytes, which is the length of the
  // buffer that mhash_end returns.
  const auto size = mhash_get_block_size(static_cast<hashid>(hashId));
  auto* out = static_cast<std::uint8_t*>(mhash_end(td));
  TBytes digest(out, out + size);
  // mhash_end allocates its result with malloc and leaves it to the caller, hence the copy and the
  // free.
  std::free(out);
  return digest;
}

TBytes MhashHaval(int passes, int digestBits, const TPieces& pieces) {
  THavalContext ctx{};
  if (havalInit(&ctx, passes, digestBits) != 0) throw std::runtime_error("havalInit failed");
  for (const auto& p : pieces) havalUpdate(&ctx, p.data(), static_cast<std::uint32_t>(p.size()));
  // The library writes as many bytes as the length given to havalInit, so the buffer is sized from
  // the same number: 160 bits give 20 bytes.
  TBytes digest(digestBits / 8);
  havalFinal(&ctx, digest.data());
  return digest;
}

namespace {

template <typename H>
TBytes Run(const TPieces& pieces) {
  H h;
  for (const auto& p : pieces) h.Update(p.data(), p.size());
  TBytes digest(h.DigestSize());
  h.Final(digest.data());
  return digest;
}

}  // namespace

TBytes CryptoppDigest(const std::string& name, const TPieces& pieces) {
  using namespace CryptoPP;
  if (name == "MD2") return Run<Weak::MD2>(pieces);
  if (name == "MD4") return Run<Weak::MD4>(pieces);
  if (name == "MD5") return Run<Weak::MD5>(pieces);
  if (name == "RIPEMD-128") return Run<RIPEMD128>(pieces);
  if (name == "RIPEMD-160") return Run<RIPEMD160>(pieces);
  if (name == "RIPEMD-256") return Run<RIPEMD256>(pieces);
  if (name == "RIPEMD-320") return Run<RIPEMD320>(pieces);
  if (name == "Tiger") return Run<Tiger>(pieces);
  if (name == "Whirlpool") return Run<Whirlpool>(pieces);
  if (name == "Panama") return Run<Weak::PanamaHash<LittleEndian>>(pieces);
  throw std::invalid_argument("no Crypto++ oracle for " + name);
}

TBytes OpenSSLDigestOfPieces(const std::string& name, const TPieces& pieces) {
  LoadOpenSSLLegacyProviders();
  std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, name.c_str(), nullptr),
                                                     &EVP_MD_free);
  // An absent digest gives an empty result instead of an exception, so callers have to test for it
  // before comparing.
  if (!md) return {};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), md.get(), nullptr);
  for (const auto& p : pieces) EVP_DigestUpdate(ctx.get(), p.data(), p.size());
  TBytes digest(EVP_MD_get_size(md.get()));
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx.get(), digest.data(), &size);
  return digest;
}

// The pieces are views into the data, which must outlive them. With a maximum of 7 and 10 bytes of
// data, draws of 6 and 5 give pieces of 6 and 4, since the last is cut to what remains. Empty data
// gives no piece.
TPieces SplitRandomly(TByteView data, std::uint32_t seed, std::size_t maxPiece) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::size_t> length(1, maxPiece);
  TPieces pieces;
  for (std::size_t pos = 0; pos < data.size();) {
    const std::size_t n = std::min(length(gen), data.size() - pos);
    pieces.push_back(data.subspan(pos, n));
    pos += n;
  }
  return pieces;
}

std::vector<std::size_t> DifferentialLengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  // 384 and 512 are three and four blocks of 128 bytes, taken with their neighbours on both sides.
  for (std::size_t n : {383, 384, 385, 511, 512, 513, 1000, 4099, 10007}) lengths.push_back(n);
  return lengths;
}

TBytes ClassDigest(TDECHashClass cls, const TPieces& pieces, const THashSetup& setup) {
  const std::unique_ptr<TDECHash> hash = CreateHash(cls);
  if (setup) setup(*hash);
  hash->Init();
  for (const auto& p : pieces) hash->Calc(p.data(), static_cast<std::int32_t>(p.size()));
  hash->Done();
  return hash->DigestAsBytes();
}

void ExpectClassMatchesOracle(TDECHashClass cls, const std::function<TBytes(TByteView)>& oracle,
                              const THashSetup& setup,
                              const std::function<bool(std::size_t)>& splitComparable) {
  for (std::size_t n : DifferentialLengths()) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(1000 + n));
    const TBytes expected = oracle(data);
    // Length 0 makes one Calc call with no bytes here, but no Calc call in the split runs.
    if (ClassDigest(cls, {data}, setup) != expected) {
      ADD_FAILURE() << cls->Name << ": whole message of " << n << " bytes";
      return;
    }
    // A predicate that returns false drops just the split runs for this length; the whole message
    // has been compared by then.
    if (splitComparable && !splitComparable(n)) continue;
    // Pieces of up to 7 bytes make many calls that end inside a block; those of up to 150 can also
    // run across a whole 128-byte block.
    for (std::size_t maxPiece : {7, 150}) {
      if (ClassDigest(cls, SplitRandomly(data, static_cast<std::uint32_t>(n), maxPiece), setup) !=
          expected) {
        ADD_FAILURE() << cls->Name << ": " << n << " bytes in pieces of up to " << maxPiece;
        return;
      }
    }
  }
}
