#pragma once
// Files of bytes in a temporary folder, and a recorder of progress reports.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "dec/core/DECTypes.h"
#include "util/MorvexProgress.h"

TBytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const TBytes& bytes);
// Count printable ASCII bytes (0x20 to 0x7E), letters of both cases among them.
TBytes RandomPrintable(std::size_t count, std::uint32_t seed);

using TProgressReport = std::tuple<std::int64_t, std::int64_t, std::string, TMvProgressState>;
struct TProgressRecorder {
  std::vector<TProgressReport> Reports;
  TMvProgressEvent Event() {
    return [this](std::int64_t size, std::int64_t pos, const std::string& task,
                  TMvProgressState state) { Reports.emplace_back(size, pos, task, state); };
  }
};
