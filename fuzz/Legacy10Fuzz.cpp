// The 1.0 text format: arbitrary files through the decoder (refused by the frame check or
// decoded group by group), and arbitrary text through the encoder, whose files must decode
// back to the text. The first input byte chooses the direction, the rest is the file or
// the text. The files live in a private temporary folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "legacy/Morvex10Format.h"

namespace fs = std::filesystem;

namespace {

fs::path gFolder;

void RemoveFolder() {
  std::error_code ignored;
  fs::remove_all(gFolder, ignored);
}

std::string Path(const char* name) { return (gFolder / name).string(); }

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpLibraryAsTheToolsDo();
  std::string pattern = (fs::temp_directory_path() / "morvex-legacy10fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  gFolder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool encoding = data[0] & 1;
  WriteFile(Path("in"), data + 1, size - 1);
  std::error_code ignored;
  fs::remove(Path("out"), ignored);
  fs::remove(Path("back"), ignored);
  if (!encoding) {
    RefusalIsFine([] { Morvex10_DecodeFile(Path("in"), Path("out"), {}); });
    const bool decoded = fs::exists(Path("out"));
    if (decoded)
      FuzzCheck(3 * fs::file_size(Path("out")) + 8 <= size - 1, "more output than groups");
    FuzzCheck(std::distance(fs::directory_iterator(gFolder), {}) == (decoded ? 2 : 1),
              "a file was left behind");
    return 0;
  }
  RefusalIsFine([] { Morvex10_EncodeFile(Path("in"), Path("out"), false, {}); });
  if (!fs::exists(Path("out"))) {
    FuzzCheck(std::distance(fs::directory_iterator(gFolder), {}) == 1, "a file was left behind");
    return 0;
  }
  FuzzCheck(fs::file_size(Path("out")) == 8 + 3 * (size - 1), "not three bytes per byte");
  Morvex10_DecodeFile(Path("out"), Path("back"), {});
  FuzzCheck(ReadFile(Path("back")) == ReadFile(Path("in")), "decoding does not restore the text");
  FuzzCheck(std::distance(fs::directory_iterator(gFolder), {}) == 3, "a file was left behind");
  return 0;
}
