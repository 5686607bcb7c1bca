// The block modes of the cipher framework over 1 MiB with TCipher_AES256, against OpenSSL's
// nearest published mode in the same run (CTSx and CBCx against CBC, CFBx and CFSx against
// CFB128, OFBx against OFB, GCM against GCM), and what the AES and GHASH primitives allow
// for GCM, and the AES engine itself for 128- and 256-bit keys. MORVEX_PORTABLE=1 measures
// the portable paths.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>

#include "BenchSupport.h"
#include "dec/cipher/DECGHash.h"
#include "dec/cipher/algorithms/AES.h"
#include "dec/cipher/algorithms/Rijndael.h"

namespace {

// 65536 AES blocks. The counter loop below also needs a multiple of its 512-byte batch, because it
// always handles whole batches.
constexpr std::size_t MessageSize = 1 << 20;

// One message per iteration through a block mode of TCipher_AES256, in place.
void Mode(benchmark::State& state, TCipherMode mode, bool encode) {
  TCipher_AES256 cipher;
  cipher.SetMode(mode);
  // GCM gets a 12-byte IV, the length for which the standard forms the first counter block
  // directly from it; the other modes get a full 16-byte block. Init stays outside the loop, so
  // its key set-up is not timed.
  cipher.Init(BenchPattern(32, 1), BenchPattern(mode == cmGCM ? 12 : 16, 2), 0xFF, pmNone);
  TBytes data = BenchPattern(MessageSize);
  const auto size = static_cast<std::int32_t>(MessageSize);
  // The buffer is never refilled: each pass works on the output of the one before. Decoding also
  // starts from the plain pattern, not from a message that was encoded first.
  for (auto _ : state) {
    if (encode)
      cipher.Encode(data.data(), data.data(), size);
    else
      cipher.Decode(data.data(), data.data(), size);
    // Ends the message inside the timed part, so the next iteration begins a new one under the
    // same key without another Init.
    cipher.Done();
    benchmark::DoNotOptimize(data.data());
  }
  CountBytes(state, MessageSize);
}

void OpenSsl(benchmark::State& state, const EVP_CIPHER* cipher, bool encrypt) {
  // Same salts as in Mode, so both sides use the same key and IV. This holds for GCM too: a
  // pattern byte depends only on its index and the salt, so the 12 bytes OpenSSL reads by default
  // equal the 12-byte IV made there.
  const TBytes key = BenchPattern(32, 1), iv = BenchPattern(16, 2);
  TBytes data = BenchPattern(MessageSize);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int len = 0;
    // Starts every message from the same IV, at the price of timing the key set-up as well, which
    // Mode leaves out.
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // With padding off, one update produces the whole message in either direction. No final call
    // follows, so for GCM the time covers encryption and hashing of the data but not finishing or
    // checking a tag.
    EVP_CipherUpdate(ctx, data.data(), &len, data.data(), static_cast<int>(MessageSize));
    benchmark::DoNotOptimize(data.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  CountBytes(state, MessageSize);
}

void BM_CTSx_Encode(benchmark::State& s) { Mode(s, cmCTSx, true); }
void BM_CTSx_Decode(benchmark::State& s) { Mode(s, cmCTSx, false); }
void BM_CBCx_Encode(benchmark::State& s) { Mode(s, cmCBCx, true); }
void BM_CBCx_Decode(benchmark::State& s) { Mode(s, cmCBCx, false); }
void BM_OpenSSL_CBC_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_cbc(), true); }
void BM_OpenSSL_CBC_Decrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_cbc(), false); }
void BM_ECBx_Encode(benchmark::State& s) { Mode(s, cmECBx, true); }
void BM_ECBx_Decode(benchmark::State& s) { Mode(s, cmECBx, false); }
void BM_OpenSSL_ECB_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_ecb(), true); }
void BM_OpenSSL_ECB_Decrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_ecb(), false); }
// CFBx and CFSx are measured for encoding only, and both are read against the single CFB128 run
// below.
void BM_CFBx_Encode(benchmark::State& s) { Mode(s, cmCFBx, true); }
void BM_CFSx_Encode(benchmark::State& s) { Mode(s, cmCFSx, true); }
void BM_OpenSSL_CFB128_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_cfb128(), true); }
void BM_OFBx_Encode(benchmark::State& s) { Mode(s, cmOFBx, true); }
void BM_OpenSSL_OFB_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_ofb(), true); }
void BM_GCM_Encode(benchmark::State& s) { Mode(s, cmGCM, true); }
void BM_OpenSSL_GCM_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_gcm(), true); }
void BM_GCM_Decode(benchmark::State& s) { Mode(s, cmGCM, false); }
void BM_OpenSSL_GCM_Decrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_gcm(), false); }

// Counter blocks encrypted 32 at a time, XORed onto the data, then absorbed by GHASH.
void BM_Primitive_CTR_GHash(benchmark::State& state) {
  alignas(16) std::uint8_t schedule[AESScheduleSize];
  const TAESEngine& engine = AESSelectEngine();
  const int rounds = AESExpandKey(engine, BenchPattern(32, 1).data(), 32, schedule);
  TGHashKey ghash;
  ghash.SetKey(BenchPattern(16, 3).data());
  TBytes data = BenchPattern(MessageSize);
  // 32 blocks make a batch of 512 bytes, so a message takes 2048 batches.
  constexpr std::size_t Run = 32;
  std::uint8_t counters[16 * Run], stream[16 * Run], tag[16] = {};
  for (auto _ : state) {
    // In GCM with a 12-byte IV, counter 1 is kept for masking the tag and the data starts at 2.
    // Starting again for each message, the counter ends at 65538, far from wrapping.
    std::uint32_t counter = 2;
    for (std::size_t offset = 0; offset < MessageSize; offset += sizeof stream) {
      // The counter is not reset between batches: the first uses 2 to 33, the second starts at 34.
      for (std::size_t b = 0; b < Run; ++b, ++counter) {
        std::uint8_t* block = counters + 16 * b;
        // Bytes 0 to 11 take the place of the IV and are the same in every block; only the last
        // four change.
        for (int i = 0; i < 12; ++i) block[i] = static_cast<std::uint8_t>(i);
        // The counter is written big-endian, as GCM lays it out: 258 becomes 0, 1 and 2 after a
        // leading 0.
        for (int i = 0; i < 4; ++i)
          block[12 + i] = static_cast<std::uint8_t>(counter >> (24 - 8 * i));
      }
      engine.EncryptBlocks(schedule, rounds, counters, stream, Run);
      for (std::size_t i = 0; i < sizeof stream; ++i) data[offset + i] ^= stream[i];
      // Must follow the XOR, since GCM hashes the ciphertext. Working batch by batch hashes the
      // 512 bytes just written before the next ones are touched.
      ghash.Absorb(tag, data.data() + offset, Run);
    }
    benchmark::DoNotOptimize(tag);
  }
  CountBytes(state, MessageSize);
}

// The engine's block functions over 1 MiB in place: independent blocks, or the CBC chain
// (serial when encrypting). The argument is the key size in bytes.
void Engine(benchmark::State& state, bool encrypt, bool chain) {
  alignas(16) std::uint8_t schedule[AESScheduleSize];
  const TAESEngine& engine = AESSelectEngine();
  // Comes from the Arg values at the registrations below; a benchmark that calls Engine must be
  // registered with one.
  const auto keySize = static_cast<std::size_t>(state.range(0));
  // The key size decides the round count: 10 for 16 bytes, 14 for 32. Every block call needs the
  // count that matches its schedule.
  const int rounds = AESExpandKey(engine, BenchPattern(keySize, 1).data(), keySize, schedule);
  // feedback holds one block for the chained calls and is filled once, before the loop; the
  // unchained calls do not use it.
  TBytes data = BenchPattern(MessageSize), feedback = BenchPattern(16, 2);
  constexpr std::size_t Blocks = MessageSize / 16;
  for (auto _ : state) {
    std::uint8_t* p = data.data();
    if (chain)
      (encrypt ? engine.EncryptChain : engine.DecryptChain)(schedule, rounds, feedback.data(), p, p,
                                                            Blocks, false);
    else
      (encrypt ? engine.EncryptBlocks : engine.DecryptBlocks)(schedule, rounds, p, p, Blocks);
    benchmark::DoNotOptimize(p);
  }
  CountBytes(state, MessageSize);
}

// The first flag selects encryption, the second the CBC chain.
void BM_Engine_ECB_Encrypt(benchmark::State& s) { Engine(s, true, false); }
void BM_Engine_ECB_Decrypt(benchmark::State& s) { Engine(s, false, false); }
void BM_Engine_CBC_Encrypt(benchmark::State& s) { Engine(s, true, true); }
void BM_Engine_CBC_Decrypt(benchmark::State& s) { Engine(s, false, true); }

void BM_Primitive_GHash(benchmark::State& state) {
  const TBytes data = BenchPattern(MessageSize);
  TGHashKey key;
  key.SetKey(BenchPattern(16, 3).data());
  std::uint8_t y[16] = {};
  for (auto _ : state) {
    // Reads the data without changing it, while y carries the hash state on into the next
    // iteration.
    key.Absorb(y, data.data(), MessageSize / 16);
    benchmark::DoNotOptimize(y);
  }
  CountBytes(state, MessageSize);
}

}  // namespace

// Benchmarks run in the order of registration, which puts each mode next to its OpenSSL
// counterpart in the output.
BENCHMARK(BM_CTSx_Encode);
BENCHMARK(BM_CTSx_Decode);
BENCHMARK(BM_CBCx_Encode);
BENCHMARK(BM_CBCx_Decode);
BENCHMARK(BM_OpenSSL_CBC_Encrypt);
BENCHMARK(BM_OpenSSL_CBC_Decrypt);
BENCHMARK(BM_ECBx_Encode);
BENCHMARK(BM_ECBx_Decode);
BENCHMARK(BM_OpenSSL_ECB_Encrypt);
BENCHMARK(BM_OpenSSL_ECB_Decrypt);
BENCHMARK(BM_CFBx_Encode);
BENCHMARK(BM_CFSx_Encode);
BENCHMARK(BM_OpenSSL_CFB128_Encrypt);
BENCHMARK(BM_OFBx_Encode);
BENCHMARK(BM_OpenSSL_OFB_Encrypt);
BENCHMARK(BM_GCM_Encode);
BENCHMARK(BM_OpenSSL_GCM_Encrypt);
BENCHMARK(BM_GCM_Decode);
BENCHMARK(BM_OpenSSL_GCM_Decrypt);
BENCHMARK(BM_Primitive_CTR_GHash);
BENCHMARK(BM_Primitive_GHash);
// Each Arg adds a run of its own, reported with the suffix /16 or /32 for AES-128 and AES-256.
BENCHMARK(BM_Engine_ECB_Encrypt)->Arg(16)->Arg(32);
BENCHMARK(BM_Engine_ECB_Decrypt)->Arg(16)->Arg(32);
BENCHMARK(BM_Engine_CBC_Encrypt)->Arg(16)->Arg(32);
BENCHMARK(BM_Engine_CBC_Decrypt)->Arg(16)->Arg(32);
BENCHMARK_MAIN();
