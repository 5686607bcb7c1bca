#include "support/ContainerFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "container/MorvexEncodeFile.h"

TBytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, TByteView bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

TBytes MakeContainer(const std::string& folder, const std::string& name, TByteView plain,
                     const std::string& password, const TMV4Parameters& params) {
  const std::string plainPath = folder + "/" + name;
  const std::string containerPath = plainPath + ".mvx";
  WriteFileBytes(plainPath, plain);
  Morvex4X_EncodeFile(plainPath, containerPath, password, params);
  std::filesystem::remove(plainPath);
  return ReadFileBytes(containerPath);
}
