// Hash classes against OpenSSL in the same run, on 8 KiB and 1 MiB messages; prints the
// ratio ours / OpenSSL of each pair after the runs. MORVEX_PORTABLE=1 measures the
// portable paths. Add a row to kHashes to measure another class. Every Keccak engine this
// CPU runs is also measured on its own, on 1 MiB and 64 MiB at the SHA3-512 and SHA3-256
// rates, whatever the dispatch would pick; these report the time per permutation too.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "dec/hash/DECHash.h"
#include "dec/hash/algorithms/KeccakEngines.h"

namespace {

struct THashRow {
  const char* label;
  TDECHashClass cls;
  const char* openssl;
};

const THashRow kHashes[] = {
    {"SHA1", &THash_SHA1::ClassDesc, "SHA1"},
    {"SHA256", &THash_SHA256::ClassDesc, "SHA256"},
    {"SHA512", &THash_SHA512::ClassDesc, "SHA512"},
    {"SHA3-512", &THash_SHA3_512::ClassDesc, "SHA3-512"},
};

const std::size_t kSizes[] = {8 << 10, 1 << 20};

void Ours(benchmark::State& state, TDECHashClass cls, std::size_t size) {
  const auto data = BenchPattern(size);
  const auto hash = CreateHash(cls);
  for (auto _ : state) {
    hash->Init();
    hash->Calc(data.data(), static_cast<std::int32_t>(size));
    hash->Done();
    benchmark::DoNotOptimize(hash->DigestData());
  }
  CountBytes(state, size);
}

void OpenSsl(benchmark::State& state, const char* name, std::size_t size) {
  const auto data = BenchPattern(size);
  const EVP_MD* md = EVP_get_digestbyname(name);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  for (auto _ : state) {
    EVP_DigestInit_ex(ctx, md, nullptr);
    EVP_DigestUpdate(ctx, data.data(), size);
    EVP_DigestFinal_ex(ctx, digest, &length);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(ctx);
  CountBytes(state, size);
}

// Rates in lanes: SHA3-512 and SHA3-256.
const std::size_t kKeccakLanes[] = {9, 17};
const std::size_t kKeccakSizes[] = {1 << 20, 64 << 20};

void KeccakEngine(benchmark::State& state, TKeccakAbsorbBlocks absorb, std::size_t lanes,
                  std::size_t size) {
  const auto data = BenchPattern(size);
  const std::size_t blocks = size / (8 * lanes);
  std::uint64_t lanesState[25] = {};
  for (auto _ : state) {
    absorb(lanesState, data.data(), lanes, blocks);
    benchmark::DoNotOptimize(lanesState);
  }
  CountBytes(state, size);
  // The inverted rate of blocks: the time per permutation.
  state.counters["permutation"] = benchmark::Counter(
      static_cast<double>(blocks),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Keeps the throughput of every benchmark (the median when repeated) so the pairs can be
// compared at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) throughput[run.run_name.str()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> throughput;
};

std::string Name(const char* side, const char* label, std::size_t size) {
  return std::string(side) + "/" + label + "/" + std::to_string(size);
}

}  // namespace

int main(int argc, char** argv) {
  for (const THashRow& row : kHashes) {
    for (std::size_t size : kSizes) {
      benchmark::RegisterBenchmark(Name("Morvex", row.label, size).c_str(), Ours, row.cls, size);
      benchmark::RegisterBenchmark(Name("OpenSSL", row.label, size).c_str(), OpenSsl, row.openssl,
                                   size);
    }
  }
  for (const TKeccakEngineInfo& engine : KeccakEnginesOnThisCpu())
    for (std::size_t lanes : kKeccakLanes)
      for (std::size_t size : kKeccakSizes)
        benchmark::RegisterBenchmark(
            (Name("Keccak", engine.Name, size) + "/rate" + std::to_string(64 * lanes)).c_str(),
            KeccakEngine, engine.Absorb, lanes, size);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio ours / OpenSSL\n");
  for (const THashRow& row : kHashes) {
    for (std::size_t size : kSizes) {
      const auto ours = reporter.throughput.find(Name("Morvex", row.label, size));
      const auto theirs = reporter.throughput.find(Name("OpenSSL", row.label, size));
      if (ours == reporter.throughput.end() || theirs == reporter.throughput.end()) continue;
      std::printf("%-10s %8zu  %.2f\n", row.label, size, ours->second / theirs->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
