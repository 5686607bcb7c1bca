/*
 * Builds keyed digests, masks and derived keys from a hash class given by the caller. The
 * block-wise derivations share DeriveBlocks, which drives Init, a caller-supplied message and Done
 * for each block, while HMAC and PBKDF2 share a pair of key pads that HmacInto feeds to the hash.
 * Working buffers for derived material are TSecretBytes, and the finished prefix is handed out as
 * plain TBytes. One hash instance is reused throughout each call, so a digest has to be copied out
 * before the next Init.
 */
#include "dec/hash/DECHashAuthentication.h"

#include <algorithm>
#include <cstring>

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"

// The abstract form leaves the factory null, so CreateHash raises an abstract error for this
// class. Its size functions resolve to the root's, which HashDigestSize and HashBlockSize detect.
DEC_DEFINE_ABSTRACT_HASH_CLASS(TDECHashAuthentication, TDECHash);

namespace {

std::int32_t ViewSize(TByteView view) {
  // The bound is the largest std::int32_t. A larger size would turn negative in the cast, and Calc
  // would then skip the data silently.
  Assert(view.size() <= 0x7fffffff, "Data too large for one hash call");
  return static_cast<std::int32_t>(view.size());
}

// Feeds a number as four bytes, high byte first, so the digest does not depend on host byte order:
// 1 is hashed as 00 00 00 01.
void CalcBE32(TDECHash& hash, std::uint32_t value) {
  std::uint8_t bytes[4];
  StoreBE32(bytes, value);
  hash.Calc(bytes, 4);
}

// Derived material leaves the library as the first Size bytes, in a plain array.
TBytes RevealedPrefix(const TSecretBytes& material, std::size_t size) {
  return RevealedBytes(TByteView(material).first(size));
}

// Blocks of D bytes, as many as cover MaskSize; Block(i) computes T_i into the instance.
template <typename BlockFn>
TBytes DeriveBlocks(TDECHashClass cls, std::int32_t dataSize, std::int32_t seedSize,
                    std::int32_t maskSize, BlockFn block) {
  // Negative sizes are stopped here because Calc would treat them as empty input and still yield a
  // plausible result.
  Assert(maskSize >= 0, "MaskSize must not be negative");
  Assert(dataSize >= 0, "DataSize must not be negative");
  Assert(seedSize >= 0, "SeedSize must not be negative");
  const std::uint32_t digestSize = HashDigestSize(cls);
  // Has to precede the division below, which uses the digest size as divisor.
  if (digestSize == 0) throw EDivByZero();
  // Rounds up: a mask of 33 bytes with a 32-byte digest gives (33 + 31) / 32 = 2 blocks, and a
  // mask of 0 gives none.
  const std::size_t count = (static_cast<std::size_t>(maskSize) + digestSize - 1) / digestSize;
  const auto hash = CreateHash(cls);
  // Sized in whole blocks so that each digest can be copied in full; the surplus of the last one
  // is cut off on return.
  TSecretBytes result(count * digestSize);
  for (std::size_t i = 0; i < count; ++i) {
    hash->Init();
    block(*hash, static_cast<std::uint32_t>(i));
    hash->Done();
    std::memcpy(result.data() + i * digestSize, hash->DigestData(), digestSize);
  }
  return RevealedPrefix(result, static_cast<std::size_t>(maskSize));
}

// The HMAC key pads of RFC 2104, each at least one block long.
struct THmacPads {
  TSecretBytes inner, outer;
};

// Prepares both pads once per key, so the caller can run many HMACs without hashing the key again.
// The hash instance is used as scratch and holds no useful message afterwards.
THmacPads MakeHmacPads(TDECHash& hash, TByteView key) {
  const std::uint32_t blockSize = hash.InstanceBlockSize();
  // Declared outside the branch because key may become a view of it and is read until the end of
  // the function.
  TSecretBytes hashedKey;
  // A key of exactly one block is used as it is; only a longer one is hashed.
  if (key.size() > blockSize) {
    hash.Init();
    hash.Calc(key.data(), ViewSize(key));
    hash.Done();
    hashedKey.assign(hash.DigestData(), hash.DigestData() + hash.InstanceDigestSize());
    key = hashedKey;
  }
  // A digest longer than the block (Sapphire) keeps all its bytes.
  const std::size_t padSize = std::max<std::size_t>(blockSize, key.size());
  // Filling with the constants first treats a short key as if it were extended with zeros. A key
  // byte 0x0b gives 0x3d in the inner pad and 0x57 in the outer one.
  THmacPads pads{TSecretBytes(padSize, 0x36), TSecretBytes(padSize, 0x5c)};
  for (std::size_t i = 0; i < key.size(); ++i) {
    pads.inner[i] ^= key[i];
    pads.outer[i] ^= key[i];
  }
  return pads;
}

// H(opad || H(ipad || Text)) into Out (DigestSize bytes).
void HmacInto(TDECHash& hash, const THmacPads& pads, const std::uint8_t* text,
              std::int32_t textSize, std::uint8_t* out) {
  const std::uint32_t digestSize = hash.InstanceDigestSize();
  hash.Init();
  hash.Calc(pads.inner.data(), static_cast<std::int32_t>(pads.inner.size()));
  hash.Calc(text, textSize);
  hash.Done();
  // Out holds the inner digest until the second pass has read it. Text may point to the same
  // memory as Out, as in PBKDF2, because it is consumed before this first write.
  std::memcpy(out, hash.DigestData(), digestSize);
  hash.Init();
  hash.Calc(pads.outer.data(), static_cast<std::int32_t>(pads.outer.size()));
  hash.Calc(out, static_cast<std::int32_t>(digestSize));
  hash.Done();
  std::memcpy(out, hash.DigestData(), digestSize);
}

}  // namespace

TBytes TDECHashAuthentication::HMAC(TDECHashClass cls, TByteView key, TByteView text) {
  const auto hash = CreateHash(cls);
  const THmacPads pads = MakeHmacPads(*hash, key);
  TBytes result(hash->InstanceDigestSize());
  HmacInto(*hash, pads, text.data(), ViewSize(text), result.data());
  return result;
}

TBytes TDECHashAuthentication::HMAC(TDECHashClass cls, const RawByteString& key,
                                    const RawByteString& text) {
  return HMAC(cls, AsView(key), AsView(text));
}

TBytes TDECHashAuthentication::KDF1(TDECHashClass cls, const void* data, std::int32_t dataSize,
                                    const void* seed, std::int32_t seedSize,
                                    std::int32_t maskSize) {
  // The lambda supplies only the message; DeriveBlocks checks the sizes before calling it and
  // surrounds it with Init and Done.
  return DeriveBlocks(cls, dataSize, seedSize, maskSize, [&](TDECHash& h, std::uint32_t i) {
    h.Calc(data, dataSize);
    CalcBE32(h, i);
    h.Calc(seed, seedSize);
  });
}

TBytes TDECHashAuthentication::KDF2(TDECHashClass cls, const void* data, std::int32_t dataSize,
                                    const void* seed, std::int32_t seedSize,
                                    std::int32_t maskSize) {
  return DeriveBlocks(cls, dataSize, seedSize, maskSize, [&](TDECHash& h, std::uint32_t i) {
    h.Calc(data, dataSize);
    // Counting from 1 shifts the output by one block against KDF1: with a 32-byte digest, the
    // first 32 bytes here equal bytes 32 to 63 of KDF1.
    CalcBE32(h, i + 1);
    h.Calc(seed, seedSize);
  });
}

TBytes TDECHashAuthentication::KDF3(TDECHashClass cls, const void* data, std::int32_t dataSize,
                                    const void* seed, std::int32_t seedSize,
                                    std::int32_t maskSize) {
  return DeriveBlocks(cls, dataSize, seedSize, maskSize, [&](TDECHash& h, std::uint32_t i) {
    CalcBE32(h, i);
    h.Calc(data, dataSize);
    h.Calc(seed, seedSize);
  });
}

TBytes TDECHashAuthentication::MGF1(TDECHashClass cls, const void* data, std::int32_t dataSize,
                                    std::int32_t maskSize) {
  // The null seed is never read, since the base Calc returns at once for a size of 0.
  return KDF1(cls, data, dataSize, nullptr, 0, maskSize);
}

TBytes TDECHashAuthentication::KDF1(TDECHashClass cls, TByteView data, TByteView seed,
                                    std::int32_t maskSize) {
  return KDF1(cls, data.data(), ViewSize(data), seed.data(), ViewSize(seed), maskSize);
}

TBytes TDECHashAuthentication::KDF2(TDECHashClass cls, TByteView data, TByteView seed,
                                    std::int32_t maskSize) {
  return KDF2(cls, data.data(), ViewSize(data), seed.data(), ViewSize(seed), maskSize);
}

TBytes TDECHashAuthentication::KDF3(TDECHashClass cls, TByteView data, TByteView seed,
                                    std::int32_t maskSize) {
  return KDF3(cls, data.data(), ViewSize(data), seed.data(), ViewSize(seed), maskSize);
}

TBytes TDECHashAuthentication::MGF1(TDECHashClass cls, TByteView data, std::int32_t maskSize) {
  return MGF1(cls, data.data(), ViewSize(data), maskSize);
}

// Makes one output byte per hash and feeds the bytes made so far into the next one. The bytes must
// therefore be computed in order, and the total work grows with the square of maskSize.
TBytes TDECHashAuthentication::KDFx(TDECHashClass cls, const void* data, std::int32_t dataSize,
                                    const void* seed, std::int32_t seedSize, std::int32_t maskSize,
                                    std::uint32_t index) {
  Assert(maskSize >= 0, "MaskSize must not be negative");
  Assert(dataSize >= 0, "DataSize must not be negative");
  Assert(seedSize >= 0, "SeedSize must not be negative");
  const std::uint32_t digestSize = HashDigestSize(cls);
  Assert(digestSize > 0, "DigestSize must be greater than zero");
  // Applies even when maskSize is 0, because it comes before any output is considered.
  if (dataSize == 0 && seedSize == 0)
    throw EDECHashException("Size of data and sees may not both be zero");
  TSecretBytes result(static_cast<std::size_t>(maskSize));
  const auto hash = CreateHash(cls);
  for (std::int32_t k = 0; k < maskSize; ++k) {
    hash->Init();
    CalcBE32(*hash, static_cast<std::uint32_t>(k));
    // Reads back the k bytes already finished; for k = 0 this adds nothing.
    hash->Calc(result.data(), k);
    CalcBE32(*hash, index);
    // Each length goes in ahead of its bytes, so moving a byte from the seed to the data changes
    // the message even though the joined bytes may look alike.
    CalcBE32(*hash, static_cast<std::uint32_t>(seedSize));
    hash->Calc(seed, seedSize);
    CalcBE32(*hash, static_cast<std::uint32_t>(dataSize));
    hash->Calc(data, dataSize);
    hash->Done();
    const std::uint8_t* digest = hash->DigestData();
    std::uint8_t folded = 0;
    // Folds the whole digest into one byte: 0x12, 0x34 and 0x56 give 0x26 and then 0x70.
    for (std::uint32_t j = 0; j < digestSize; ++j) folded ^= digest[j];
    result[static_cast<std::size_t>(k)] = folded;
  }
  return RevealedBytes(result);
}

TBytes TDECHashAuthentication::KDFx(TDECHashClass cls, TByteView data, TByteView seed,
                                    std::int32_t maskSize, std::uint32_t index) {
  return KDFx(cls, data.data(), ViewSize(data), seed.data(), ViewSize(seed), maskSize, index);
}

TBytes TDECHashAuthentication::MGFx(TDECHashClass cls, const void* data, std::int32_t dataSize,
                                    std::int32_t maskSize, std::uint32_t index) {
  // The empty seed still contributes its four-byte zero length to the message. Empty data raises
  // the exception for two empty inputs.
  return KDFx(cls, data, dataSize, nullptr, 0, maskSize, index);
}

TBytes TDECHashAuthentication::MGFx(TDECHashClass cls, TByteView data, std::int32_t maskSize,
                                    std::uint32_t index) {
  return MGFx(cls, data.data(), ViewSize(data), maskSize, index);
}

// Computes each output block as the xor of a chain of HMACs, keyed by the password. The blocks are
// independent of each other, and each costs the full number of iterations.
TBytes TDECHashAuthentication::PBKDF2(TDECHashClass cls, TByteView password, TByteView salt,
                                      std::int32_t iterations, std::int32_t keyLength) {
  const auto hash = CreateHash(cls);
  const std::size_t digestSize = hash->InstanceDigestSize();
  if (digestSize == 0) throw EDivByZero();
  Assert(keyLength >= 0, "KeyLength must not be negative");
  // For 50 bytes with a 32-byte digest this gives 2 blocks, of which the last 14 bytes are dropped
  // at the end.
  const std::size_t count = (static_cast<std::size_t>(keyLength) + digestSize - 1) / digestSize;
  const THmacPads pads = MakeHmacPads(*hash, password);
  // The zero fill is needed because the blocks are built up by xor, and it is also what remains
  // when the iteration loop does not run.
  TSecretBytes result(count * digestSize, 0);
  // U_1 is the HMAC of Salt || BE32(j); later U_i are the HMAC of the previous U.
  TSecretBytes message(salt.size() + 4);
  std::copy(salt.begin(), salt.end(), message.begin());
  TSecretBytes u(digestSize);
  for (std::size_t j = 0; j < count; ++j) {
    // Only the four bytes after the salt change from block to block, and numbering starts at 1.
    StoreBE32(message.data() + salt.size(), static_cast<std::uint32_t>(j + 1));
    std::uint8_t* t = result.data() + j * digestSize;
    const std::uint8_t* input = message.data();
    auto inputSize = static_cast<std::int32_t>(message.size());
    for (std::int32_t i = 0; i < iterations; ++i) {
      HmacInto(*hash, pads, input, inputSize, u.data());
      for (std::size_t b = 0; b < digestSize; ++b) t[b] ^= u[b];
      // From the second round on, HmacInto reads and writes u. The next block starts again from
      // message, since input is set anew in the outer loop.
      input = u.data();
      inputSize = static_cast<std::int32_t>(digestSize);
    }
  }
  return RevealedPrefix(result, static_cast<std::size_t>(keyLength));
}

TBytes TDECHashAuthentication::PBKDF2(TDECHashClass cls, const RawByteString& password,
                                      const RawByteString& salt, std::int32_t iterations,
                                      std::int32_t keyLength) {
  return PBKDF2(cls, AsView(password), AsView(salt), iterations, keyLength);
}
