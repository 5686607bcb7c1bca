// Containers kept as files (tests/vectors/containers, listed with their passwords and
// plaintexts in index.txt): every one must stay readable, and the writer, with the random
// generator reset to the file's seed, must still produce exactly its bytes. A change of the
// format cannot pass unnoticed.
//
// The files were made by this test: MORVEX_WRITE_GOLDEN_CONTAINERS=1 writes them anew (only
// after a deliberate change of the writer's use of the random generator).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "ContainerTestUtil.h"
#include "container/MorvexDecoder.h"
#include "container/MorvexEncodeFile.h"
#include "container/MorvexKeys.h"
#include "dec/core/DECRandom.h"
#include "platform/TextEncoding.h"
#include "support/ContainerReference.h"
#include "support/GoldenContainers.h"
#include "support/TestSupport.h"

namespace {

const std::string& kFolder = GoldenContainerFolder();
// Fixed, because sf5-metadata.mvx stores the plaintext's time: any other value would change its
// bytes and the date the reader reports.
constexpr std::int64_t kFileTime = 1262304000;  // 2010-01-01 00:00 UTC

// One kept container and how to make it again. File serves three purposes: the name in the folder,
// the key into the index and the seed of the random generator. Renaming a container therefore also
// changes the bytes the writer makes for it.
struct TGolden {
  const char* File;
  const char* InputName;  // the name the plaintext had (sub-formats 1 to 5 may store it)
  // A function rather than a value, so the parameters are built when a test asks for them and each
  // caller gets its own copy.
  std::function<TMV4Parameters()> Params;
  // Null for the entries with another cipher or mode, such as TEAN, SCOP, Twofish and Blowfish.
  // Those are checked through the library's reader alone.
  const char* ReferenceDigest;  // AES in cmCTSx with KDFx: the independent reading's digest
};

// Starts from the defaults of the sub-format and changes what the case is about, so a change of
// the defaults shows up in these containers too.
TMV4Parameters With(TMv4FormatVersion v, const std::function<void(TMV4Parameters&)>& change) {
  TMV4Parameters p = Defaults(v);
  change(p);
  return p;
}

// The table both tests walk through. It must have as many entries as the index, so a new container
// needs a line here and one in index.txt.
const std::vector<TGolden>& Goldens() {
  static const std::vector<TGolden> goldens = {
      {"sf0-default.mvx", "a.txt", [] { return Defaults(fvOrsolanExample); }, "SHA1"},
      {"sf0-tean.mvx", "a.txt",
       [] {
         return With(fvOrsolanExample,
                     [](TMV4Parameters& p) { p.CipherClass = CipherNamed("TCipher_TEAN"); });
       },
       nullptr},
      {"sf1-default.mvx", "letter.txt", [] { return Defaults(fvMv40); }, "SHA512"},
      {"sf2-default.mvx", "caf\xC3\xA9 menu.txt", [] { return Defaults(fvMv41Beta); }, "SHA512"},
      {"sf2-scop.mvx", "b.bin",
       [] {
         return With(fvMv41Beta, [](TMV4Parameters& p) {
           p.CipherClass = CipherNamed("TCipher_SCOP");
           p.HashClass = HashNamed("THash_RipeMD160");
           // Compression is switched off here, so this container covers the path on which the
           // plaintext goes to the cipher as it is.
           p.ShouldBeZLibCompressed = TYesNoAuto::No;
         });
       },
       nullptr},
      {"sf3-default.mvx", "secret plan.doc", [] { return Defaults(fvMv41FinalCancelled); },
       "SHA512"},
      {"sf3-fixedname.mvx", "open name.doc",
       [] {
         // With the name exposed, sub-format 3 encrypts it under the fixed name key instead of the
         // user's key. The reference needs that key to read it.
         return With(fvMv41FinalCancelled,
                     [](TMV4Parameters& p) { p.ContainFileOrigName = fpExpose; });
       },
       "SHA512"},
      {"sf4-default.mvx", "c.txt", [] { return Defaults(fvMv50); }, "SHA3-512"},
      {"sf5-default.mvx", "d.txt", [] { return Defaults(fvMv51); }, "SHA3-512"},
      {"sf5-metadata.mvx", "Report 2010.txt",
       [] {
         return With(fvMv51, [](TMV4Parameters& p) {
           p.ContainFileOrigName = fpExpose;
           p.ContainFileOrigSize = true;
           p.ContainFileOrigDate = true;
         });
       },
       "SHA3-512"},
      {"sf5-gcm-pbkdf2.mvx", "e.txt",
       [] {
         return With(fvMv51, [](TMV4Parameters& p) {
           p.CipherClass = CipherNamed("TCipher_Twofish");
           p.HashClass = HashNamed("THash_SHA256");
           p.CipherMode = cmGCM;
           p.GCMAuthTagSizeInBytes = 12;
           p.KDF = kvPbkdf2;
           p.PBKDF_Iterations = 1000;
           p.ShouldBeZLibCompressed = TYesNoAuto::No;
         });
       },
       nullptr},
      {"sf5-ecb-kdf2.mvx", "f.txt",
       [] {
         return With(fvMv51, [](TMV4Parameters& p) {
           p.CipherClass = CipherNamed("TCipher_Blowfish");
           p.HashClass = HashNamed("THash_Whirlpool1");
           p.CipherMode = cmECBx;
           p.PaddingMode = pmPKCS5;
           // Blowfish works on blocks of 8 bytes, half the size of those of AES, and the IV is
           // sized to match. Filler and seed size differ from the defaults as well, so the stored
           // fields cannot be mistaken for default values.
           p.IVSizeInBytes = 8;
           p.IVFillByte = 0x3C;
           p.SeedSize = 20;
           p.KDF = kvKdf2;
         });
       },
       nullptr},
  };
  return goldens;
}

TBytes Bytes(const std::string& s) { return TBytes(s.begin(), s.end()); }

// The writer's container of Entry's plaintext, with the generator reset to the file's name.
TBytes Reencrypt(const TGolden& golden, const TGoldenEntry& entry) {
  // The order matters: the file's time is set before the writer can read it, and the generator is
  // seeded directly before the call, so no other use of random values comes in between.
  const TTempFolder folder;
  const std::string input = folder.WriteFile(golden.InputName, entry.Plaintext);
  const timespec times[2] = {{kFileTime, 0}, {kFileTime, 0}};
  ::utimensat(AT_FDCWD, input.c_str(), times, 0);
  // The length leaves out the terminating zero. Including it would give another seed and so other
  // containers.
  RandomSeed(golden.File, static_cast<std::int32_t>(std::strlen(golden.File)));
  Morvex4X_EncodeFile(input, folder.File("out"), entry.Password, golden.Params());
  // Ends the fixed sequence, so that later tests in the same process do not continue with
  // predictable values.
  RandomSeed();
  return ReadFileBytes(folder.File("out"));
}

TEST(GoldenContainer, EveryFileIsListedAndReadable) {
  const std::map<std::string, TGoldenEntry> index = ReadGoldenIndex();
  // With equal counts and every entry of the table found below, the index can hold no container
  // that the table does not know.
  ASSERT_EQ(index.size(), Goldens().size());
  for (const TGolden& golden : Goldens()) {
    ASSERT_TRUE(index.contains(golden.File)) << golden.File;
    const TGoldenEntry& entry = index.at(golden.File);
    const TTempFolder folder;
    std::string out = folder.File("out");
    const TMV4FileInfo info =
        Morvex4X_DecodeFile(kFolder + "/" + golden.File, out, entry.Password, {});
    EXPECT_EQ(ReadFileBytes(out), Bytes(entry.Plaintext)) << golden.File;
    const TMV4Parameters p = golden.Params();
    EXPECT_EQ(info.Parameters.Mv4FormatVersion, p.Mv4FormatVersion) << golden.File;
    EXPECT_EQ(info.Parameters.HashClass, p.HashClass) << golden.File;
    EXPECT_EQ(info.Parameters.CipherMode, p.CipherMode) << golden.File;
    // Sub-format 0 has no name field, so nothing comes back from it whatever the parameter says.
    // The other sub-formats return the name unless it is hidden.
    const bool nameStored =
        p.ContainFileOrigName != fpHide && p.Mv4FormatVersion != fvOrsolanExample;
    EXPECT_EQ(info.OrigFileName, nameStored ? golden.InputName : "") << golden.File;
    // The reader reports -1 when the container holds no time.
    EXPECT_EQ(info.OrigFileDate, p.ContainFileOrigDate ? kFileTime : -1) << golden.File;
    if (golden.ReferenceDigest != nullptr) {
      const TBytes file = ReadFileBytes(kFolder + "/" + golden.File);
      // The sub-formats before 5.0 derive their key from the password as 8-bit Windows-1252 text,
      // the later ones from its UTF-8 bytes. The reference takes raw bytes and therefore needs the
      // conversion done here.
      const std::string password =
          p.Mv4FormatVersion >= fvMv50 ? entry.Password : Utf8ToWindows1252(entry.Password);
      const TRefPlain reference = RefDecrypt(file, p.Mv4FormatVersion, golden.ReferenceDigest,
                                             password, RevealedBytes(Morvex4X_FixedNamePassword()));
      EXPECT_EQ(reference.Data, Bytes(entry.Plaintext)) << golden.File;
    }
  }
}

TEST(GoldenContainer, TheWriterStillProducesEveryFile) {
  const std::map<std::string, TGoldenEntry> index = ReadGoldenIndex();
  const bool write = std::getenv("MORVEX_WRITE_GOLDEN_CONTAINERS") != nullptr;
  for (const TGolden& golden : Goldens()) {
    // The plaintext and password come from the index even when the files are written anew, so a
    // new container must be listed there before it can be made.
    ASSERT_TRUE(index.contains(golden.File)) << golden.File;
    const TBytes made = Reencrypt(golden, index.at(golden.File));
    // When writing, the file is replaced before it is read back, so the comparison then confirms
    // what was stored. Hex text keeps a mismatch readable in the test output.
    if (write) WriteFileBytes(kFolder + "/" + golden.File, made);
    EXPECT_EQ(ToHex(made), ToHex(ReadFileBytes(kFolder + "/" + golden.File))) << golden.File;
  }
}

}  // namespace
