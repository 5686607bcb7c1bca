/*
 * Supplies the container tests with algorithm lookups, parameter blocks, plaintexts and a complete
 * round trip. A test adjusts a block from Defaults, makes its input with PlainText or PlainBytes,
 * and passes both to ExpectRoundTrip, which encrypts, decrypts and compares. Failures there are
 * recorded under the caller's label rather than thrown, so a table of cases runs on to its end.
 */
#include "ContainerTestUtil.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "container/MorvexDecoder.h"
#include "container/MorvexEncodeFile.h"
#include "support/TestSupport.h"

namespace {

// The writer and the reader force their results to the disk before moving them into place;
// in memory the hundreds of round trips stay quick.
const bool kTempInMemory = [] {
  // An existing TMPDIR is overwritten; without a writable /dev/shm it stays as it was.
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  return true;
}();

}  // namespace

// Throws on an unknown name, so callers need no null check. The cast does not check the kind: the
// name must be a cipher's.
TDECCipherClass CipherNamed(const char* name) {
  const auto* cls = static_cast<TDECCipherClass>(FindKnownClass(name));
  if (cls == nullptr) throw std::runtime_error(std::string("no cipher class ") + name);
  return cls;
}

TDECHashClass HashNamed(const char* name) {
  const auto* cls = static_cast<TDECHashClass>(FindKnownClass(name));
  if (cls == nullptr) throw std::runtime_error(std::string("no hash class ") + name);
  return cls;
}

TMV4Parameters Defaults(TMv4FormatVersion version) {
  return Morvex4X_GetDefaultParameters(version);
}

TBytes PlainBytes(std::size_t size, std::uint32_t seed) { return RandomTestBytes(size, seed); }

// Repeats a 44-byte phrase, so byte 44 is 't' again; the result is the same on each call and low
// in entropy.
TBytes PlainText(std::size_t size) {
  static const std::string kWords = "the quick brown fox jumps over the lazy dog ";
  TBytes text(size);
  for (std::size_t i = 0; i < size; ++i)
    text[i] = static_cast<std::uint8_t>(kWords[i % kWords.size()]);
  return text;
}

// The folder must be empty on entry, because its whole listing is compared.
std::optional<TMV4FileInfo> ExpectRoundTrip(const TTempFolder& folder, const TMV4Parameters& params,
                                            TByteView plain, const std::string& label,
                                            const std::string& name) {
  const std::string plainPath = folder.File(name);
  const std::string containerPath = folder.File("container.mvx");
  std::string outPath = folder.File("decrypted.bin");
  WriteFileBytes(plainPath, plain);
  // Set before encoding, so that a stored file date can be compared with kPlainFileTime.
  const timespec times[2] = {{kPlainFileTime, 0}, {kPlainFileTime, 0}};
  ::utimensat(AT_FDCWD, plainPath.c_str(), times, 0);
  // Stays empty if encoding or decoding throws; a failed comparison leaves it filled.
  std::optional<TMV4FileInfo> info;
  try {
    Morvex4X_EncodeFile(plainPath, containerPath, "pass word", params);
    info = Morvex4X_DecodeFile(containerPath, outPath, "pass word", {});
    EXPECT_EQ(outPath, folder.File("decrypted.bin")) << label;
    const TBytes decrypted = ReadFileBytes(outPath);
    EXPECT_TRUE(std::ranges::equal(decrypted, plain))
        << label << ": " << decrypted.size() << " of " << plain.size() << " bytes";
    const std::vector<std::string> expected = {"container.mvx", "decrypted.bin", name};
    // The caller's name can sort anywhere: "a.txt" would come before "container.mvx".
    std::vector<std::string> sorted = expected;
    std::ranges::sort(sorted);
    EXPECT_EQ(FolderEntries(folder.Path()), sorted) << label;
  } catch (const std::exception& e) {
    ADD_FAILURE() << label << ": " << e.what();
  }
  // Runs after a caught failure too, so the next case can reuse the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    std::filesystem::remove_all(entry.path());
  return info;
}
