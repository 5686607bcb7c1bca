// The readers of the 2.0, 2.1, 2.2, 3.0 and 3.2 files on arbitrary files, keys and
// passwords, and the round trip through their writers. (The 1.0 format has its own target.)
// Input: a byte choosing the format, two bytes of a signed little-endian 2.x key, the 3.x
// password up to a NUL byte, then the file. The files live in a private temporary folder;
// every run checks that an operation leaves its output exactly when it succeeded, and no
// temporary file either way.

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
#include "legacy/MorvexXorFormats.h"

namespace fs = std::filesystem;

namespace {

struct TXorInput {
  std::int32_t Key;
  std::string Password;
};

// Encrypting and decrypting are the same transformation, but both entries are run.
struct TXorFormat {
  void (*Encode)(const std::string& in, const std::string& out, const TXorInput& input);
  void (*Decode)(const std::string& in, const std::string& out, const TXorInput& input);
};

template <void (*Transform)(const std::string&, const std::string&, const TMvProgressEvent&)>
void Plain(const std::string& in, const std::string& out, const TXorInput&) {
  Transform(in, out, {});
}
template <void (*Transform)(const std::string&, const std::string&, std::int32_t,
                            const TMvProgressEvent&)>
void Keyed(const std::string& in, const std::string& out, const TXorInput& input) {
  Transform(in, out, input.Key, {});
}
template <void (*Transform)(const std::string&, const std::string&, const std::string&,
                            const TMvProgressEvent&)>
void WithPassword(const std::string& in, const std::string& out, const TXorInput& input) {
  Transform(in, out, input.Password, {});
}

constexpr TXorFormat kFormats[] = {
    {Plain<Morvex20_EncodeFile>, Plain<Morvex20_DecodeFile>},
    {Keyed<Morvex21_EncodeFile>, Keyed<Morvex21_DecodeFile>},
    {Keyed<Morvex22_EncodeFile>, Keyed<Morvex22_DecodeFile>},
    {WithPassword<Morvex30_EncodeFile>, WithPassword<Morvex30_DecodeFile>},
    {WithPassword<Morvex32_EncodeFile>, WithPassword<Morvex32_DecodeFile>},
};

fs::path gFolder;

void RemoveFolder() {
  std::error_code ignored;
  fs::remove_all(gFolder, ignored);
}

void WriteFile(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary).write(content.data(), std::streamsize(content.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::ptrdiff_t EntryCount() { return std::distance(fs::directory_iterator(gFolder), {}); }

// Runs Operation from In to the new file Out; true when it succeeded. Out must exist
// exactly then, with the length of In, and nothing else may have appeared.
template <typename Operation>
bool RunsCleanly(Operation operation, const fs::path& in, const fs::path& out,
                 const TXorInput& input) {
  const std::ptrdiff_t entriesBefore = EntryCount();
  bool succeeded = false;
  RefusalIsFine([&] {
    operation(in.string(), out.string(), input);
    succeeded = true;
  });
  FuzzCheck(succeeded == fs::exists(out), "the output exists exactly after success");
  FuzzCheck(EntryCount() == entriesBefore + (succeeded ? 1 : 0), "a file was left behind");
  if (succeeded) FuzzCheck(fs::file_size(out) == fs::file_size(in), "the length changed");
  return succeeded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpLibraryAsTheToolsDo();
  std::string pattern = (fs::temp_directory_path() / "morvex-xorfuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  gFolder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const TXorFormat& format = kFormats[data[0] % std::size(kFormats)];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t end = std::min(rest.find('\0'), rest.size());
  const TXorInput input{static_cast<std::int16_t>(data[1] | data[2] << 8),
                        std::string(rest.substr(0, end))};
  const std::string_view file = rest.substr(std::min(end + 1, rest.size()));

  const fs::path in = gFolder / "in", out = gFolder / "out", back = gFolder / "back";
  WriteFile(in, file);
  RunsCleanly(format.Decode, in, out, input);
  fs::remove(out);
  // Whatever the writer accepts, its reader must give back unchanged.
  if (RunsCleanly(format.Encode, in, out, input)) {
    FuzzCheck(RunsCleanly(format.Decode, out, back, input), "the reader takes what was written");
    FuzzCheck(ReadFile(back) == file, "reading undoes writing");
  }
  fs::remove(out);
  fs::remove(back);
  return 0;
}
