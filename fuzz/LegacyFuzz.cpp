// The readers of the legacy files: the 1.0 text format and the 2.0 to 3.2 XOR formats,
// decrypting arbitrary files, plus the round trip through their writers.
// Input: a byte choosing the format, two bytes of a signed little-endian 2.x key, the 3.x
// password up to a NUL byte, then the file. The files live in a private scratch folder
// (in memory where the machine offers one); every run checks that a failed decryption
// leaves no output behind.

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "legacy/Morvex10Format.h"
#include "legacy/MorvexXorFormats.h"

namespace fs = std::filesystem;

namespace {

struct TLegacyInput {
  std::int32_t Key;
  std::string Password;
};

using TLegacyOperation = void (*)(const std::string& in, const std::string& out,
                                  const TLegacyInput& input);

struct TLegacyFormat {
  TLegacyOperation Encode, Decode;
};

// The 2.x and 3.x writers are their own readers.
template <void (*Transform)(const std::string&, const std::string&, const TMvProgressEvent&)>
void Plain(const std::string& in, const std::string& out, const TLegacyInput&) {
  Transform(in, out, {});
}
template <void (*Transform)(const std::string&, const std::string&, std::int32_t,
                            const TMvProgressEvent&)>
void Keyed(const std::string& in, const std::string& out, const TLegacyInput& input) {
  Transform(in, out, input.Key, {});
}
template <void (*Transform)(const std::string&, const std::string&, const std::string&,
                            const TMvProgressEvent&)>
void WithPassword(const std::string& in, const std::string& out, const TLegacyInput& input) {
  Transform(in, out, input.Password, {});
}
void Encode10(const std::string& in, const std::string& out, const TLegacyInput&) {
  Morvex10_EncodeFile(in, out, false, {});
}

constexpr TLegacyFormat kFormats[] = {
    {Encode10, Plain<Morvex10_DecodeFile>},
    {Plain<Morvex20_EncodeFile>, Plain<Morvex20_DecodeFile>},
    {Keyed<Morvex21_EncodeFile>, Keyed<Morvex21_DecodeFile>},
    {Keyed<Morvex22_EncodeFile>, Keyed<Morvex22_DecodeFile>},
    {WithPassword<Morvex30_EncodeFile>, WithPassword<Morvex30_DecodeFile>},
    {WithPassword<Morvex32_EncodeFile>, WithPassword<Morvex32_DecodeFile>},
};

fs::path gScratch;

void RemoveScratch() {
  std::error_code ignored;
  fs::remove_all(gScratch, ignored);
}

void WriteFile(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary).write(content.data(), std::streamsize(content.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Runs Operation from In to a new file Out: true when it succeeded. A failure must leave
// no Out behind.
bool RunsCleanly(TLegacyOperation operation, const fs::path& in, const fs::path& out,
                 const TLegacyInput& input) {
  bool succeeded = false;
  RefusalIsFine([&] {
    operation(in.string(), out.string(), input);
    succeeded = true;
  });
  FuzzCheck(succeeded == fs::exists(out), "the output exists exactly after success");
  return succeeded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (fs::temp_directory_path() / "morvex-legacyfuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  gScratch = pattern;
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const TLegacyFormat& format = kFormats[data[0] % std::size(kFormats)];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t end = std::min(rest.find('\0'), rest.size());
  const TLegacyInput keyed{static_cast<std::int16_t>(data[1] | data[2] << 8),
                           std::string(rest.substr(0, end))};
  const std::string_view file = rest.substr(std::min(end + 1, rest.size()));

  const fs::path in = gScratch / "in", out = gScratch / "out", back = gScratch / "back";
  WriteFile(in, file);
  RunsCleanly(format.Decode, in, out, keyed);
  fs::remove(out);

  // Whatever the writer accepts, its reader must give back unchanged.
  if (RunsCleanly(format.Encode, in, out, keyed)) {
    FuzzCheck(RunsCleanly(format.Decode, out, back, keyed), "the reader takes what was written");
    FuzzCheck(ReadFile(back) == file, "reading undoes writing");
  }
  fs::remove(out);
  fs::remove(back);
  return 0;
}
