// The 4.x/5.x container reader on arbitrary bytes, in its header-only mode and decrypting.
//
// Decrypting, the input's HMAC is first made correct for the password (when the header can
// be read), so the checks and steps behind it are reached too: the cipher MAC and GCM tag,
// decompression, the folder fallback. Input may only be refused with one of the project's
// exceptions; an internal assertion or any other exception is a fault. Every run also
// checks what the reader promises: a failure leaves nothing in the output folder, a success
// exactly the file it names.

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "container/MorvexContainerHeader.h"
#include "container/MorvexDecoder.h"
#include "container/MorvexKeys.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Stream.h"

namespace {

constexpr const char* kPassword = "fuzz";

// PBKDF2 at its real cost would make every count worth reaching (up to the reader's limit
// and beyond it) too slow to explore; one round keys the HMAC just as well.
TBytes OneRoundPbkdf2(TDECHashClass hash, TByteView data, TByteView seed, std::int32_t,
                      std::int32_t keySize) {
  return TDECHashAuthentication::PBKDF2(hash, data, seed, 1, keySize);
}
[[maybe_unused]] const bool kFastDerivation = (Morvex4X_ReplacePbkdf2(OneRoundPbkdf2), true);

const std::string& OutputFolder() {
  static const std::string folder = [] {
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    pattern += "/morvex-fuzz-XXXXXX";
    FuzzCheck(mkdtemp(pattern.data()) != nullptr, "an output folder can be made");
    return pattern;
  }();
  return folder;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  FuzzCheck(dir != nullptr, "the output folder can be listed");
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(folder + "/" + name);
  }
  closedir(dir);
  return names;
}

void EmptyOutputFolder() {
  for (const std::string& path : Entries(OutputFolder())) unlink(path.c_str());
}

// The header as the reader sees it, or false when the reader refuses it before the key is
// needed.
bool ReadHeader(TStream& in, TContainerHeader& header) {
  bool read = false;
  RefusalIsFine([&] {
    ReadContainerStart(in, header);
    ReadContainerFields(in, header);
    read = true;
  });
  return read;
}

// The input with the HMAC a sub-format 4/5 writer would have appended for kPassword.
void PrepareForDecryption(TBytes& bytes) {
  TMemoryStream in(bytes);
  TContainerHeader header;
  if (!ReadHeader(in, header) || header.Version < fvMv50) return;
  // An HMAC that would overlap the header leaves the file too short for the reader.
  const std::size_t digest = HashDigestSize(header.HashClass);
  if (bytes.size() < digest + static_cast<std::size_t>(in.Position())) return;
  RefusalIsFine([&] {
    const TSecretBytes password = Morvex4X_PasswordBytes(kPassword, header.Version);
    const TSecretBytes key =
        Morvex4X_DeriveKey(header.KDF, header.HashClass, password, header.Seed, header.Iterations,
                           header.Cipher->InstanceContext().KeySize);
    const std::size_t covered = bytes.size() - digest;
    const TBytes mac =
        TDECHashAuthentication::HMAC(header.HashClass, key, TByteView(bytes.data(), covered));
    std::copy(mac.begin(), mac.end(), bytes.begin() + static_cast<std::ptrdiff_t>(covered));
  });
}

void Decrypt(const TBytes& bytes) {
  EmptyOutputFolder();
  TMemoryStream in(bytes);
  const std::string target = OutputFolder() + "/out";
  std::string out = target;
  bool succeeded = false;
  RefusalIsFine([&] {
    Morvex4X_DecodeStream(in, out, kPassword, {});
    succeeded = true;
  });
  const std::vector<std::string> left = Entries(OutputFolder());
  FuzzCheck(succeeded || left.empty(), "a failed decryption leaves nothing behind");
  FuzzCheck(!succeeded || (left.size() == 1 && left.front() == out),
            "a decryption leaves exactly the file it names");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpLibraryAsTheToolsDo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBytes bytes(data, data + size);
  {
    TMemoryStream in(bytes);
    std::string headerOnly;
    RefusalIsFine([&] { Morvex4X_DecodeStream(in, headerOnly, "", {}); });
  }
  PrepareForDecryption(bytes);
  Decrypt(bytes);
  return 0;
}
