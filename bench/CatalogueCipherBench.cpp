// The catalogue's ciphers over about 1 MiB in cmECBx and cmCBCx, in place, with OpenSSL's
// Blowfish, CAST5 and RC4 (legacy provider) beside ours for comparison, and the key set-up
// of each class (Init with a full-length key).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <string>

#include "BenchSupport.h"
#include "dec/cipher/DECCipherFormats.h"

namespace {

// About 1 MiB, a whole number of blocks of every block size in the catalogue (4, 8, 12, 16).
constexpr std::size_t MessageSize = 48 * 21845;

TDECCipherClass ClassNamed(const char* name) { return TDECCipher::ClassByName(name); }

// The key is set up once, before the loop, so the timed part is one Encode and its Done. Encode
// works in place and the buffer is not refilled, so each pass encrypts the output of the one
// before.
void Morvex(benchmark::State& state, const char* name, TCipherMode mode) {
  const auto cipher = CreateFormattedCipher(ClassNamed(name));
  const TCipherContext context = cipher->InstanceContext();
  cipher->SetMode(mode);
  cipher->Init(BenchPattern(static_cast<std::size_t>(context.KeySize), 1), {}, 0xFF, pmNone);
  TBytes data = BenchPattern(MessageSize, 0);
  for (auto _ : state) {
    cipher->Encode(data.data(), data.data(), static_cast<std::int32_t>(MessageSize));
    cipher->Done();
    benchmark::DoNotOptimize(data.data());
  }
  CountBytes(state, MessageSize);
}

// Sets no byte count, so the figure to read is the time of one Init with a key of the class's full
// KeySize.
void MorvexInit(benchmark::State& state, const char* name) {
  const auto cipher = CreateFormattedCipher(ClassNamed(name));
  const TBytes key = BenchPattern(static_cast<std::size_t>(cipher->InstanceContext().KeySize), 1);
  for (auto _ : state) cipher->Init(key, {}, 0xFF, pmNone);
}

void OpenSsl(benchmark::State& state, const char* name, int keySize) {
  // Loading a provider by hand stops OpenSSL from loading its default one by itself, so both are
  // named here.
  OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER_load(nullptr, "default");
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
  if (cipher == nullptr) {
    state.SkipWithError("cipher not available");
    return;
  }
  // One 16-byte IV serves all the ciphers: Blowfish and CAST5 in CBC read its first 8 bytes, ECB
  // and RC4 read none.
  const TBytes key = BenchPattern(static_cast<std::size_t>(keySize), 1), iv = BenchPattern(16, 2);
  TBytes data = BenchPattern(MessageSize, 0);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The cipher is chosen without a key because the key length must be set before a key is read;
  // Blowfish would otherwise take 16 of the 56 bytes.
  EVP_CipherInit_ex2(ctx, cipher, nullptr, nullptr, 1, nullptr);
  EVP_CIPHER_CTX_set_key_length(ctx, keySize);
  for (auto _ : state) {
    int len = 0;
    // A null cipher keeps the one chosen above. The key set-up is inside the timed loop here,
    // while Morvex does it before its loop.
    EVP_CipherInit_ex2(ctx, nullptr, key.data(), iv.data(), 1, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, data.data(), &len, data.data(), static_cast<int>(MessageSize));
    benchmark::DoNotOptimize(data.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  CountBytes(state, MessageSize);
}

// The initializer runs before main, so the benchmarks are registered when BENCHMARK_MAIN starts:
// 13 classes with three each, then five of OpenSSL.
const bool kRegistered = [] {
  for (const char* name :
       {"TCipher_Blowfish", "TCipher_Twofish", "TCipher_IDEA", "TCipher_Cast256", "TCipher_Mars",
        "TCipher_RC4", "TCipher_RC6", "TCipher_Square", "TCipher_SCOP", "TCipher_SCOP_DEC52",
        "TCipher_Sapphire", "TCipher_3Way", "TCipher_Cast128"}) {
    const std::string n = name;
    benchmark::RegisterBenchmark((n + "/ECBx").c_str(), Morvex, name, cmECBx);
    benchmark::RegisterBenchmark((n + "/CBCx").c_str(), Morvex, name, cmCBCx);
    benchmark::RegisterBenchmark((n + "/Init").c_str(), MorvexInit, name);
  }
  benchmark::RegisterBenchmark("OpenSSL/BF-ECB", OpenSsl, "BF-ECB", 56);
  benchmark::RegisterBenchmark("OpenSSL/BF-CBC", OpenSsl, "BF-CBC", 56);
  benchmark::RegisterBenchmark("OpenSSL/CAST5-ECB", OpenSsl, "CAST5-ECB", 16);
  benchmark::RegisterBenchmark("OpenSSL/CAST5-CBC", OpenSsl, "CAST5-CBC", 16);
  benchmark::RegisterBenchmark("OpenSSL/RC4", OpenSsl, "RC4", 256);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
