/*
 * Makes real container files for tests and seals changed ones again. A container comes from the
 * writer itself: the plaintext is put on disk, encoded, removed, and the result read back as
 * bytes. A test can alter those bytes and have the HMAC recomputed, with the key derived from
 * whatever the altered header now says.
 */
#include "support/ContainerFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "container/MorvexContainerHeader.h"
#include "container/MorvexEncodeFile.h"
#include "container/MorvexKeys.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Stream.h"

void WriteFileBytes(const std::string& path, TByteView bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are written out
  // before anyone reads the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order; sorting makes the result comparable with a fixed
  // list.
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

void ResealHMAC(TBytes& container, const std::string& password) {
  TMemoryStream in(container);
  TContainerHeader header;
  ReadContainerStart(in, header);
  ReadContainerFields(in, header);
  const TSecretBytes passwordBytes = Morvex4X_PasswordBytes(password, header.Version);
  const TSecretBytes key =
      Morvex4X_DeriveKey(header.KDF, header.HashClass, passwordBytes, header.Seed,
                         header.Iterations, header.Cipher->InstanceContext().KeySize);
  const std::size_t digest = HashDigestSize(header.HashClass);
  // The HMAC fills the last digest-sized bytes and covers all before it: 300 bytes with a 64-byte
  // digest leave 236 covered. The container must be at least one digest long, as the subtraction
  // is unsigned.
  const std::size_t covered = container.size() - digest;
  const TBytes mac =
      TDECHashAuthentication::HMAC(header.HashClass, key, TByteView(container.data(), covered));
  std::ranges::copy(mac, container.begin() + static_cast<std::ptrdiff_t>(covered));
}
