// Archives of folder containers: arbitrary bytes unpacked as a 7z, ZIP or tar archive (the
// first input byte chooses) into a new folder of a private temporary folder. Refusals are
// fine; a crash, a sanitizer report or anything left outside the new folder is not.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "util/MorvexSevenZipUtils.h"

namespace fs = std::filesystem;

namespace {

fs::path gFolder;

const char* const kFormats[] = {"{23170F69-40C1-278A-1000-000110070000}",
                                "{23170F69-40C1-278A-1000-000110010000}",
                                "{23170F69-40C1-278A-1000-000110EE0000}"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpLibraryAsTheToolsDo();
  gFolder = CreatePrivateFolder("morvex-folderarchivefuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string in = (gFolder / "in").string();
  const std::string out = (gFolder / "out").string();
  std::ofstream(in, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  const TGUID format = StringToGUID(kFormats[data[0] % 3]);
  RefusalIsFine([&] { SevenZipExtract(in, out, format, {}); });
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(gFolder)) {
    ++entries;
    FuzzCheck(entry.path() == in || entry.path() == out, "an entry was left beside the folder");
  }
  FuzzCheck(entries <= 2, "an entry was left beside the folder");
  std::error_code ignored;
  fs::remove_all(out, ignored);
  return 0;
}
