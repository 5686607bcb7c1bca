// AES-256 and GHASH over 1 MiB against OpenSSL in the same run. Compare the
// bytes_per_second of each pair (ours / OpenSSL); MORVEX_PORTABLE=1 measures the
// portable paths.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "dec/cipher/DECGHash.h"
#include "dec/cipher/algorithms/AES.h"

namespace {

constexpr std::size_t MessageSize = 1 << 20;

// Byte i is i * 131 + 7 modulo 256: 7, 138, 13 and so on. As 131 is odd, each full run of 256
// bytes holds every value once.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return data;
}

// Call it after the loop, when iterations() is final. It assumes that each iteration handled
// exactly MessageSize bytes.
void Finish(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * MessageSize));
}

void PrimitiveEcb(benchmark::State& state, bool encrypt) {
  const auto key = Pattern(32);
  auto data = Pattern(MessageSize);
  alignas(16) std::uint8_t schedule[AESScheduleSize];
  const TAESEngine& engine = AESSelectEngine();
  // The round count belongs to the schedule and goes with it into every block call; AES uses 14
  // rounds for this 32-byte key. Expansion stays outside the timed loop.
  const int rounds = AESExpandKey(engine, key.data(), key.size(), schedule);
  for (auto _ : state) {
    (encrypt ? engine.EncryptBlocks : engine.DecryptBlocks)(schedule, rounds, data.data(),
                                                            data.data(), MessageSize / 16);
    benchmark::DoNotOptimize(data.data());
  }
  Finish(state);
}

void OpenSsl(benchmark::State& state, const EVP_CIPHER* cipher, bool encrypt) {
  const auto key = Pattern(32), iv = Pattern(16);
  auto data = Pattern(MessageSize);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int len = 0;
    // Repeated for each message so that the IV or counter starts afresh; the timing therefore
    // includes OpenSSL's key set-up. ECB ignores the IV, and GCM reads 12 of its 16 bytes by
    // default.
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    // With padding on, a decrypting update would hold back the last block for a final call. With
    // it off, all 65536 blocks are written by the one update.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, data.data(), &len, data.data(), static_cast<int>(MessageSize));
    benchmark::DoNotOptimize(data.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  Finish(state);
}

void BM_Primitive_EcbEncrypt(benchmark::State& state) { PrimitiveEcb(state, true); }
void BM_Primitive_EcbDecrypt(benchmark::State& state) { PrimitiveEcb(state, false); }
void BM_OpenSSL_EcbEncrypt(benchmark::State& state) { OpenSsl(state, EVP_aes_256_ecb(), true); }
void BM_OpenSSL_EcbDecrypt(benchmark::State& state) { OpenSsl(state, EVP_aes_256_ecb(), false); }
void BM_OpenSSL_CbcEncrypt(benchmark::State& state) { OpenSsl(state, EVP_aes_256_cbc(), true); }
void BM_OpenSSL_CbcDecrypt(benchmark::State& state) { OpenSsl(state, EVP_aes_256_cbc(), false); }
void BM_OpenSSL_GcmEncrypt(benchmark::State& state) { OpenSsl(state, EVP_aes_256_gcm(), true); }

void BM_Primitive_GHash(benchmark::State& state) {
  const auto data = Pattern(MessageSize);
  TGHashKey key;
  // The temporary from Pattern lives until the end of this statement, so the pointer is valid
  // during SetKey and no longer.
  key.SetKey(Pattern(16).data());
  std::uint8_t y[16] = {};
  for (auto _ : state) {
    // y is both input and output: the hash state runs on from one iteration to the next.
    key.Absorb(y, data.data(), MessageSize / 16);
    benchmark::DoNotOptimize(y);
  }
  Finish(state);
}

BENCHMARK(BM_Primitive_EcbEncrypt);
BENCHMARK(BM_OpenSSL_EcbEncrypt);
BENCHMARK(BM_Primitive_EcbDecrypt);
BENCHMARK(BM_OpenSSL_EcbDecrypt);
BENCHMARK(BM_OpenSSL_CbcEncrypt);
BENCHMARK(BM_OpenSSL_CbcDecrypt);
BENCHMARK(BM_Primitive_GHash);
BENCHMARK(BM_OpenSSL_GcmEncrypt);

}  // namespace

BENCHMARK_MAIN();
