// Hash throughput against OpenSSL in the same run, for every algorithm of the table below
// at 8 KiB and 1 MiB per message; the last lines give Morvex's throughput as a multiple of
// OpenSSL's. MORVEX_PORTABLE=1 measures the portable paths.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dec/hash/DECHash.h"

namespace {

struct THashBenchCase {
  const char* Name;  // also OpenSSL's digest name
  TDECHashClass Class;
};

const THashBenchCase kCases[] = {
    {"SHA3-512", &THash_SHA3_512::ClassDesc},
};

const std::size_t kMessageSizes[] = {8 << 10, 1 << 20};

TBytes Pattern(std::size_t size) {
  TBytes data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return data;
}

void Morvex(benchmark::State& state, TDECHashClass cls, std::size_t size) {
  const std::unique_ptr<TDECHash> hash = CreateHash(cls);
  const TBytes data = Pattern(size);
  for (auto _ : state) {
    hash->Init();
    hash->Calc(data.data(), static_cast<std::int32_t>(size));
    hash->Done();
    benchmark::DoNotOptimize(hash->DigestData());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void OpenSsl(benchmark::State& state, const char* name, std::size_t size) {
  const EVP_MD* md = EVP_get_digestbyname(name);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  const TBytes data = Pattern(size);
  unsigned char digest[EVP_MAX_MD_SIZE];
  for (auto _ : state) {
    unsigned length = 0;
    EVP_DigestInit_ex(ctx, md, nullptr);
    EVP_DigestUpdate(ctx, data.data(), size);
    EVP_DigestFinal_ex(ctx, digest, &length);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The console output, then one ratio line per algorithm and size.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.aggregate_name == "stddev" || run.aggregate_name == "cv")
        continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      const auto it = run.counters.find("bytes_per_second");
      if (slash == std::string::npos || it == run.counters.end()) continue;
      speeds_[name.substr(slash + 1)][name.substr(0, slash)] = it->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [test, bySide] : speeds_) {
      const auto ours = bySide.find("Morvex"), theirs = bySide.find("OpenSSL");
      if (ours != bySide.end() && theirs != bySide.end() && theirs->second > 0)
        std::printf("%-24s Morvex / OpenSSL = %.2f\n", test.c_str(), ours->second / theirs->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> speeds_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const THashBenchCase& c : kCases)
    for (std::size_t size : kMessageSizes) {
      const std::string suffix = std::string(c.Name) + "/" + std::to_string(size);
      benchmark::RegisterBenchmark(("Morvex/" + suffix).c_str(), Morvex, c.Class, size);
      benchmark::RegisterBenchmark(("OpenSSL/" + suffix).c_str(), OpenSsl, c.Name, size);
    }
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
