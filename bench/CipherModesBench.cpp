// The block modes of the cipher framework over 1 MiB with TCipher_AES256, against OpenSSL's
// nearest published mode in the same run (CTSx and CBCx against CBC, CFBx against CFB128,
// OFBx against OFB, GCM against GCM). MORVEX_PORTABLE=1 measures the portable paths.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "dec/cipher/algorithms/Rijndael.h"

namespace {

constexpr std::size_t MessageSize = 1 << 20;

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return data;
}

void Finish(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * MessageSize));
}

void Mode(benchmark::State& state, TCipherMode mode, bool encode) {
  TCipher_AES256 cipher;
  cipher.SetMode(mode);
  cipher.Init(Pattern(32), Pattern(mode == cmGCM ? 12 : 16), 0xFF, pmNone);
  auto data = Pattern(MessageSize);
  for (auto _ : state) {
    if (encode)
      cipher.Encode(data.data(), data.data(), static_cast<std::int32_t>(MessageSize));
    else
      cipher.Decode(data.data(), data.data(), static_cast<std::int32_t>(MessageSize));
    cipher.Done();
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
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, data.data(), &len, data.data(), static_cast<int>(MessageSize));
    benchmark::DoNotOptimize(data.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  Finish(state);
}

void BM_CTSx_Encode(benchmark::State& s) { Mode(s, cmCTSx, true); }
void BM_CTSx_Decode(benchmark::State& s) { Mode(s, cmCTSx, false); }
void BM_CBCx_Encode(benchmark::State& s) { Mode(s, cmCBCx, true); }
void BM_CBCx_Decode(benchmark::State& s) { Mode(s, cmCBCx, false); }
void BM_OpenSSL_CBC_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_cbc(), true); }
void BM_OpenSSL_CBC_Decrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_cbc(), false); }
void BM_ECBx_Encode(benchmark::State& s) { Mode(s, cmECBx, true); }
void BM_OpenSSL_ECB_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_ecb(), true); }
void BM_CFBx_Encode(benchmark::State& s) { Mode(s, cmCFBx, true); }
void BM_CFSx_Encode(benchmark::State& s) { Mode(s, cmCFSx, true); }
void BM_OpenSSL_CFB128_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_cfb128(), true); }
void BM_OFBx_Encode(benchmark::State& s) { Mode(s, cmOFBx, true); }
void BM_OpenSSL_OFB_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_ofb(), true); }
void BM_GCM_Encode(benchmark::State& s) { Mode(s, cmGCM, true); }
void BM_OpenSSL_GCM_Encrypt(benchmark::State& s) { OpenSsl(s, EVP_aes_256_gcm(), true); }

}  // namespace

BENCHMARK(BM_CTSx_Encode);
BENCHMARK(BM_CTSx_Decode);
BENCHMARK(BM_CBCx_Encode);
BENCHMARK(BM_CBCx_Decode);
BENCHMARK(BM_OpenSSL_CBC_Encrypt);
BENCHMARK(BM_OpenSSL_CBC_Decrypt);
BENCHMARK(BM_ECBx_Encode);
BENCHMARK(BM_OpenSSL_ECB_Encrypt);
BENCHMARK(BM_CFBx_Encode);
BENCHMARK(BM_CFSx_Encode);
BENCHMARK(BM_OpenSSL_CFB128_Encrypt);
BENCHMARK(BM_OFBx_Encode);
BENCHMARK(BM_OpenSSL_OFB_Encrypt);
BENCHMARK(BM_GCM_Encode);
BENCHMARK(BM_OpenSSL_GCM_Encrypt);
BENCHMARK_MAIN();
