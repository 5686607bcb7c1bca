/*
 * Runs Morvex4X_EncodeFile on files in temporary folders and judges the containers mostly by other
 * means than the library's reader: RefParse cuts a container into named fields, RefDecrypt
 * restores the plaintext, and OpenSSL supplies digests and HMACs. The first tests pin layout and
 * field values, the next ones compression and progress reports, and the last ones refusals,
 * failures and temporary files, for which Listing compares the folder before and after. A test
 * that needs repeatable output seeds the random generator before each run and resets it at the
 * end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "container/MorvexEncodeFile.h"
#include "container/MorvexIdentity.h"
#include "container/MorvexKeys.h"
#include "dec/cipher/DECCipherFormats.h"
#include "dec/cipher/algorithms/RC4.h"
#include "dec/cipher/algorithms/Rijndael.h"
#include "dec/core/DECRandom.h"
#include "dec/hash/DECHash.h"
#include "platform/Base64.h"
#include "platform/Exceptions.h"
#include "support/ContainerReference.h"
#include "support/OpenSSLOracle.h"
#include "support/ProgramRunner.h"
#include "support/Raised.h"
#include "support/TempFileForms.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Any class not named here is taken for SHA3-512, the default of sub-format 5. A case with another
// hash needs its own line, or its HMAC is computed with the wrong digest.
const char* OpenSSLNameOf(TDECHashClass cls) {
  if (cls == &THash_SHA1::ClassDesc) return "SHA1";
  if (cls == &THash_SHA256::ClassDesc) return "SHA256";
  if (cls == &THash_SHA512::ClassDesc) return "SHA512";
  return "SHA3-512";
}

TMV4Parameters Defaults(TMv4FormatVersion v) { return Morvex4X_GetDefaultParameters(v); }

TBytes Bytes(const std::string& s) { return TBytes(s.begin(), s.end()); }

// Names only, without descending into subfolders. As a set, two listings compare equal whatever
// order the file system returns them in.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The same size and seed give the same text. It can hold any byte value, zero included, so it is
// built from the byte range and not from a C string.
std::string RandomText(std::size_t n, std::uint32_t seed) {
  const TBytes b = RandomTestBytes(n, seed);
  return std::string(b.begin(), b.end());
}

TEST(MorvexEncodeFile, DefaultContainerHasTheWorkedLayoutAndDecryptsByTheEquations) {
  TTempFolder folder;
  const std::string plain = RandomText(4096, 1);  // not compressible: stored as it is
  const std::string in = folder.WriteFile("in.bin", plain);
  const std::string out = folder.File("out.mv5");
  Morvex4X_EncodeFile(in, out, "password", Defaults(fvMv51));
  const TBytes file = ReadFileBytes(out);

  // The 207 extra bytes are the 127 before the ciphertext, the 16-byte MAC and the 64-byte
  // integrity value. As the default mode adds no padding, the ciphertext is as long as the
  // plaintext.
  ASSERT_EQ(file.size(), plain.size() + 207);
  const TRefContainer c = RefParse(file, 5, 64, 16);
  // Every offset is the sum of the lengths before it: the IV starts at 75 and takes 16 bytes, so
  // the filler lies at 91. A field that grows or moves shifts everything behind it and shows up
  // here by name.
  const struct {
    const char* Name;
    std::size_t Offset, Length;
  } layout[] = {
      {"header", 0, 31},
      {"flags", 31, 1},
      {"archive", 32, 16},
      {"name length", 48, 1},
      {"size", 49, 8},
      {"time", 57, 8},
      {"cipher", 65, 4},
      {"mode", 69, 1},
      {"hash", 70, 4},
      {"iv length", 74, 1},
      {"iv", 75, 16},
      {"filler", 91, 1},
      {"padding", 92, 1},
      {"seed length", 93, 1},
      {"seed", 94, 32},
      {"kdf", 126, 1},
      {"ciphertext", 127, 4096},
      {"mac", 4223, 16},
      {"integrity", 4239, 64},
  };
  for (const auto& f : layout) {
    EXPECT_EQ(c.Field(f.Name).Offset, f.Offset) << f.Name;
    EXPECT_EQ(c.Field(f.Name).Bytes.size(), f.Length) << f.Name;
  }
  EXPECT_EQ(std::string(file.begin(), file.begin() + 31), "[1.3.6.1.4.1.61947.2.2.1.4.5]\r\n");
  EXPECT_EQ(c.Number("flags", true), 0u);
  EXPECT_EQ(c.Field("archive").Bytes, TBytes(16, 0));
  EXPECT_EQ(c.Number("name length", true), 0u);
  // A size or time that is not stored is filled with 0xFF bytes. Zero would not do as a mark,
  // being a possible size and a possible time.
  EXPECT_EQ(c.Field("size").Bytes, TBytes(8, 0xFF));
  EXPECT_EQ(c.Field("time").Bytes, TBytes(8, 0xFF));
  EXPECT_EQ(c.Number("cipher", true), 0x988B2D75u);
  EXPECT_EQ(c.Number("mode", true), 0u);
  EXPECT_EQ(c.Number("hash", true), 0x6792C1A1u);
  EXPECT_EQ(c.Number("filler", true), 0xFFu);
  EXPECT_EQ(c.Number("kdf", true), 4u);

  const TRefPlain decrypted = RefDecrypt(file, 5, "SHA3-512", "password");
  EXPECT_EQ(decrypted.Data, Bytes(plain));
  // The password differs in the case of one letter, which must be enough for the reference to
  // refuse the container.
  EXPECT_THROW(RefDecrypt(file, 5, "SHA3-512", "Password"), std::runtime_error);
  // Fresh IV and seed every time.
  Morvex4X_EncodeFile(in, out, "password", Defaults(fvMv51));
  // Same file, password and parameters, yet both random fields must differ from those of the first
  // container.
  const TRefContainer again = RefParse(ReadFileBytes(out), 5, 64, 16);
  EXPECT_NE(again.Field("iv").Bytes, c.Field("iv").Bytes);
  EXPECT_NE(again.Field("seed").Bytes, c.Field("seed").Bytes);
}

// Every sub-format with its own defaults, the name exposed where the sub-format can store
// it: the fields in order, their fixed values, and the content and name read back by the
// reference.
TEST(MorvexEncodeFile, EverySubFormatFieldByField) {
  const TBytes fixedKey = RevealedBytes(Morvex4X_FixedNamePassword());
  // Pinned because names exposed in sub-format 3 are encrypted under this key: with another one,
  // existing containers would no longer give their names.
  EXPECT_EQ(ToHex(fixedKey), "a709e358f2469b21");
  const std::string password = "p\u00e4ssword";  // 8-bit text in the old sub-formats
  // The same password in two encodings: the umlaut is the single byte E4 in Windows-1252 and the
  // two bytes C3 A4 in UTF-8, so the derived keys differ.
  const std::string password1252 = "p\xe4ssword";
  // Fields lists the expected fields in file order, which is compared exactly, so a missing, added
  // or moved field fails. A CipherId or HashId of 0 means that the value is not checked for that
  // sub-format.
  const struct {
    TMv4FormatVersion V;
    std::vector<std::string> Fields;
    const char* Digest;
    std::uint32_t CipherId, HashId;
    std::string StoredName;
  } cases[] = {
      {fvOrsolanExample,
       {"cipher", "mode", "hash", "seed length", "seed", "plaintext length", "ciphertext",
        "mac length", "mac"},
       "SHA1",
       0xFDA1E273,
       0,
       ""},
      {fvMv40,
       {"flags", "version", "name", "name end", "seed", "ciphertext", "integrity"},
       "SHA512",
       0,
       0,
       "r\xe9sum\xe9.txt"},
      {fvMv41Beta,
       {"flags", "version", "name", "name end", "base", "cipher", "mode", "hash", "seed length",
        "seed", "ciphertext", "integrity", "terminus"},
       "SHA512",
       0x00000000,
       0x00000000,
       Base64EncodeMime("r\u00e9sum\u00e9.txt")},
      {fvMv41FinalCancelled,
       {"flags", "version", "name key", "name length", "name", "base", "cipher", "mode", "hash",
        "seed length", "seed", "ciphertext", "integrity", "terminus"},
       "SHA512",
       0x40D68F4D,
       0x40C75841,
       "r\u00e9sum\u00e9.txt"},
      {fvMv50,
       {"header", "flags", "name length", "name", "size", "time", "cipher", "mode", "hash",
        "iv length", "iv", "filler", "padding", "seed length", "seed", "kdf", "ciphertext", "mac",
        "integrity"},
       "SHA3-512",
       0x988B2D75,
       0x6792C1A1,
       "r\u00e9sum\u00e9.txt"},
      {fvMv51,
       {"header",      "flags", "archive", "name length", "name", "size",     "time",
        "cipher",      "mode",  "hash",    "iv length",   "iv",   "filler",   "padding",
        "seed length", "seed",  "kdf",     "ciphertext",  "mac",  "integrity"},
       "SHA3-512",
       0x988B2D75,
       0x6792C1A1,
       "r\u00e9sum\u00e9.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.V));
    TTempFolder folder;
    const std::string plain = "A line of text that compresses well. " + std::string(300, 'x');
    const std::string in = folder.WriteFile("r\u00e9sum\u00e9.txt", plain);
    TMV4Parameters p = Defaults(c.V);
    // Sub-format 0 has no name field, and 1 and 2 store the name by default, so exposing it is
    // needed from sub-format 3 on.
    if (c.V >= fvMv41FinalCancelled) p.ContainFileOrigName = fpExpose;
    Morvex4X_EncodeFile(in, folder.File("out"), password, p);
    const TBytes file = ReadFileBytes(folder.File("out"));
    // Hashing nothing yields the digest's length, 20 bytes for SHA1 and 64 for the other two. The
    // parser is told this length rather than finding it in the container.
    const std::size_t digest = OpenSSLDigest(c.Digest, {}).size();
    const TRefContainer ref = RefParse(file, c.V, digest, 16);
    EXPECT_EQ(ref.Names(), c.Fields);

    // The text compresses well, so Auto ends the same way as Yes here, and only No leaves the flag
    // at 0.
    const bool compressed = p.ShouldBeZLibCompressed != TYesNoAuto::No;
    if (ref.Has("flags")) {
      EXPECT_EQ(ref.Number("flags", true), compressed ? 2u : 0u);
    }
    if (ref.Has("version")) {
      EXPECT_EQ(ref.Number("version", true), c.V);
    }
    if (ref.Has("base")) {
      EXPECT_EQ(ref.Number("base", true), FormatIdentityBase[c.V]);
    }
    if (c.CipherId != 0) {
      EXPECT_EQ(ref.Number("cipher", true), c.CipherId);
    }
    if (c.HashId != 0) {
      EXPECT_EQ(ref.Number("hash", true), c.HashId);
    }
    if (ref.Has("seed length")) {
      EXPECT_EQ(ref.Number("seed length", true), p.SeedSize);
    }
    // Checked outside the condition above because sub-format 1 stores a seed without a length
    // field: its size must then follow from the defaults alone.
    EXPECT_EQ(ref.Field("seed").Bytes.size(), static_cast<std::size_t>(p.SeedSize));
    if (c.V == fvMv41FinalCancelled) {
      // 0 stands for the fixed name key, 1 for the user's key, as the test of the default of
      // sub-format 3 shows.
      EXPECT_EQ(ref.Number("name key", true), 0u);
    }
    if (c.V == fvOrsolanExample) {
      // Sub-format 0 compresses nothing by default, so this is the length of the text itself: 37 +
      // 300 = 337 bytes.
      EXPECT_EQ(ref.Number("plaintext length", true), plain.size());
    }

    const TRefPlain back =
        RefDecrypt(file, c.V, c.Digest, c.V >= fvMv50 ? password : password1252, fixedKey);
    EXPECT_EQ(back.Data, Bytes(plain));
    // The name comes back in the form each sub-format stores: Windows-1252 in 1, Base64 text in 2,
    // and UTF-8 from 3 on as the reference returns it.
    EXPECT_EQ(back.Name, c.StoredName);
  }
}

TEST(MorvexEncodeFile, SubFormat3EncryptsTheNameWithTheUsersKeyByDefault) {
  TTempFolder folder;
  const std::string in = folder.WriteFile("secret name.doc", "content");
  Morvex4X_EncodeFile(in, folder.File("out"), "pw", Defaults(fvMv41FinalCancelled));
  const TBytes file = ReadFileBytes(folder.File("out"));
  const TRefContainer ref = RefParse(file, 3, 64, 16);
  EXPECT_EQ(ref.Number("name key", true), 1u);
  EXPECT_EQ(ref.Field("name").Bytes.size(), 30u);  // 15 UTF-16 code units, no padding
  EXPECT_EQ(RefDecrypt(file, 3, "SHA512", "pw").Name, "secret name.doc");
}

// Choices of sub-format 5 beside the defaults: which fields appear, what they hold, and
// the content read back with the library's cipher under a key from the oracle.
TEST(MorvexEncodeFile, IndividualChoicesOfSubFormat5) {
  using Change = std::function<void(TMV4Parameters&)>;
  // Apply changes the defaults, with compression already off, and Check looks at the parsed
  // container. The loop below then verifies integrity value, content, MAC and tag in the same way
  // for all cases.
  const struct {
    const char* What;
    Change Apply;
    std::function<void(const TRefContainer&)> Check;
  } cases[] = {
      {"ECB with PKCS#7",
       [](auto& p) {
         p.CipherMode = cmECBx;
         p.PaddingMode = pmPKCS7;
       },
       [](const TRefContainer& c) {
         EXPECT_FALSE(c.Has("mac"));  // the HMAC follows the ciphertext directly
         EXPECT_EQ(c.Number("mode", true), 8u);
         EXPECT_EQ(c.Number("padding", true), 2u);
         // 100 bytes are six blocks of 16 and 4 bytes more, so PKCS#7 adds 12 bytes to reach 112.
         EXPECT_EQ(c.Field("ciphertext").Bytes.size(), 112u);
       }},
      {"GCM with a 12-byte tag",
       [](auto& p) {
         p.CipherMode = cmGCM;
         p.GCMAuthTagSizeInBytes = 12;
       },
       [](const TRefContainer& c) {
         // GCM is the one mode here that stores a tag and its length. The tag comes in addition to
         // the 16-byte MAC and does not replace it.
         EXPECT_EQ(c.Number("tag length", true), 12u);
         EXPECT_EQ(c.Field("tag").Bytes.size(), 12u);
         EXPECT_EQ(c.Field("mac").Bytes.size(), 16u);
         // GCM encrypts like a stream cipher, so the ciphertext keeps the 100 bytes of the
         // plaintext.
         EXPECT_EQ(c.Field("ciphertext").Bytes.size(), 100u);
       }},
      {"PBKDF2 with 10000 iterations",
       [](auto& p) {
         p.KDF = kvPbkdf2;
         p.PBKDF_Iterations = 10000;
       },
       [](const TRefContainer& c) {
         EXPECT_EQ(c.Number("kdf", true), 5u);
         // 10000 is 0x2710, stored in four bytes with the lowest first.
         EXPECT_EQ(c.Field("iterations").Bytes, (TBytes{0x10, 0x27, 0x00, 0x00}));
       }},
      {"no IV, filler 0, CBC with ISO 7816 padding",
       [](auto& p) {
         // With no IV stored, the decryption below starts from an empty IV and the filler byte, so
         // both must reach the cipher exactly as the container gives them.
         p.IVSizeInBytes = 0;
         p.IVFillByte = 0;
         p.CipherMode = cmCBCx;
         p.PaddingMode = pmISO7816;
       },
       [](const TRefContainer& c) {
         EXPECT_EQ(c.Number("iv length", true), 0u);
         EXPECT_EQ(c.Number("filler", true), 0u);
         EXPECT_EQ(c.Number("padding", true), 5u);
         EXPECT_EQ(c.Field("ciphertext").Bytes.size(), 112u);
       }},
      {"KDF2 over SHA-256, an 8-byte seed",
       [](auto& p) {
         p.KDF = kvKdf2;
         p.HashClass = &THash_SHA256::ClassDesc;
         p.SeedSize = 8;
       },
       [](const TRefContainer& c) {
         // The stored id is derived from a base value and the name of the class, so renaming a
         // hash class would change what containers hold.
         EXPECT_EQ(c.Number("hash", true),
                   static_cast<std::uint64_t>(MV_DEC_Identity(0x1259D82A, "THash_SHA256", false)));
         EXPECT_EQ(c.Field("seed").Bytes.size(), 8u);
         // The HMAC is as long as the digest of the chosen hash: 32 bytes for SHA-256 instead of
         // the default's 64.
         EXPECT_EQ(c.Field("integrity").Bytes.size(), 32u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TTempFolder folder;
    // 100 is deliberately no multiple of 16, so padded modes must lengthen the data and the others
    // must cope with a partial block.
    const std::string plain = RandomText(100, 3);
    const std::string in = folder.WriteFile("in.bin", plain);
    TMV4Parameters p = Defaults(fvMv51);
    // Without compression the ciphertext length follows directly from the 100 bytes, which the
    // checks of the cases rely on.
    p.ShouldBeZLibCompressed = TYesNoAuto::No;
    c.Apply(p);
    Morvex4X_EncodeFile(in, folder.File("out"), "pw", p);
    const TBytes file = ReadFileBytes(folder.File("out"));
    const char* digestName = OpenSSLNameOf(p.HashClass);
    const TRefContainer ref = RefParse(file, 5, OpenSSLDigest(digestName, {}).size(), 16);
    c.Check(ref);

    const TBytes seed = ref.Field("seed").Bytes;
    TBytes key;
    // For PBKDF2 the key comes from OpenSSL. For KDFx and KDF2 it comes from the library's own
    // derivation, fed with the seed read from the container.
    if (p.KDF == kvPbkdf2)
      key = OpenSSLPbkdf2(digestName, Bytes("pw"), seed, p.PBKDF_Iterations, 32);
    else
      key = RevealedBytes(Morvex4X_DeriveKey(p.KDF, p.HashClass, Bytes("pw"), seed, 0, 32));
    // The integrity value is the last field and covers everything before it, from the header to
    // the MAC or tag, so its offset is also the length of the data to authenticate.
    const std::size_t end = ref.Field("integrity").Offset;
    EXPECT_EQ(ref.Field("integrity").Bytes,
              OpenSSLHmac(digestName, key, TBytes(file.begin(), file.begin() + end)));
    auto cipher = CreateFormattedCipher(&TCipher_AES::ClassDesc);
    cipher->SetMode(p.CipherMode);
    cipher->SetPaddingMode(p.PaddingMode);
    // The cipher takes the tag length in bits while the parameters give it in bytes: 12 becomes
    // 96.
    if (p.CipherMode == cmGCM)
      cipher->SetAuthenticationResultBitLength(8 * p.GCMAuthTagSizeInBytes);
    cipher->Init(key, ref.Field("iv").Bytes, p.IVFillByte, p.PaddingMode);
    EXPECT_EQ(cipher->DecodeBytes(ref.Field("ciphertext").Bytes), Bytes(plain));
    // The MAC and the tag belong to the finished message, so Done is called before either is read.
    cipher->Done();
    if (ref.Has("mac")) {
      EXPECT_EQ(cipher->CalcMACBytes(), ref.Field("mac").Bytes);
    }
    if (ref.Has("tag")) {
      EXPECT_EQ(cipher->CalculatedAuthenticationResult(), ref.Field("tag").Bytes);
    }
  }
}

TEST(MorvexEncodeFile, MetadataFields) {
  TTempFolder folder;
  const std::string in = folder.WriteFile("notes.txt", RandomText(777, 4));
  // UTIME_OMIT leaves the access time alone; only the modification time, the one a container
  // stores, is set.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1600000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), times, 0), 0);
  TMV4Parameters p = Defaults(fvMv51);
  p.ContainFileOrigName = fpExpose;
  p.ContainFileOrigSize = true;
  p.ContainFileOrigDate = true;
  Morvex4X_EncodeFile(in, folder.File("out"), "pw", p);
  const TRefContainer c = RefParse(ReadFileBytes(folder.File("out")), 5, 64, 16);
  EXPECT_EQ(c.Field("name").Bytes, Bytes("notes.txt"));
  EXPECT_EQ(c.Number("size", false), 777u);
  EXPECT_EQ(c.Number("time", false), 1600000000u);

  // A name of 255 UTF-8 bytes, the longest this file system allows, fills the field.
  const std::string path = folder.WriteFile("\u00e9" + std::string(253, 'n'), "x");
  // The two bytes of the accented letter and 253 times "n" make 255, the largest value the
  // one-byte length field can hold.
  Morvex4X_EncodeFile(path, folder.File("long"), "pw", p);
  const TRefContainer l = RefParse(ReadFileBytes(folder.File("long")), 5, 64, 16);
  EXPECT_EQ(l.Number("name length", true), 255u);
  EXPECT_EQ(l.Field("name").Bytes.size(), 255u);
}

// The first three files have the same content. The .zip extension, in either case, is enough to
// skip compression, while the other two are decided by their content.
TEST(MorvexEncodeFile, AutomaticCompression) {
  TTempFolder folder;
  const struct {
    const char* Name;
    std::string Content;
    std::uint64_t Flags;
  } cases[] = {
      {"letters.txt", std::string(100, 'a'), 2},
      {"letters.zip", std::string(100, 'a'), 0},
      {"letters.ZIP", std::string(100, 'a'), 0},
      {"random.bin", RandomText(4096, 5), 0},
  };
  for (const auto& c : cases) {
    const std::string in = folder.WriteFile(c.Name, c.Content);
    Morvex4X_EncodeFile(in, folder.File("out"), "pw", Defaults(fvMv51));
    const TBytes file = ReadFileBytes(folder.File("out"));
    EXPECT_EQ(RefParse(file, 5, 64, 16).Number("flags", true), c.Flags) << c.Name;
    EXPECT_EQ(RefDecrypt(file, 5, "SHA3-512", "pw").Data, Bytes(c.Content));
  }
}

// Under Auto the input is encrypted while its entropy is counted, and written again,
// compressed, when the entropy says so: with the same random values the container is
// exactly the one the decision made beforehand writes, in every integrity family.
TEST(MorvexEncodeFile, AutomaticCompressionWritesWhatTheDecisionWouldHaveWritten) {
  TTempFolder folder;
  std::string letters(8 << 20, 'a');
  // Every seventh letter is a "b", which leaves about 0.6 bits of entropy per byte, far below the
  // 8 of random data.
  for (std::size_t i = 0; i < letters.size(); i += 7) letters[i] = 'b';
  const std::string compressible = folder.WriteFile("letters.txt", letters);
  const std::string incompressible = folder.WriteFile("random.bin", RandomText(3 << 20, 9));
  constexpr char kSeed[] = "same random values";
  // The seed is set again before each run. Both runs of a comparison thus draw the same IV and
  // seed values, so any difference left comes from the way compression was decided.
  const auto encrypt = [&](const std::string& in, const TMV4Parameters& p) {
    // The size includes the terminating zero. Any fixed bytes would do, as long as both runs use
    // the same.
    RandomSeed(kSeed, sizeof kSeed);
    Morvex4X_EncodeFile(in, folder.File("out"), "pw", p);
    return ReadFileBytes(folder.File("out"));
  };
  for (TMv4FormatVersion v : {fvMv51, fvMv41Beta, fvMv41FinalCancelled}) {
    for (const auto& [in, decision] :
         {std::pair{compressible, TYesNoAuto::Yes}, std::pair{incompressible, TYesNoAuto::No}}) {
      TMV4Parameters decided = Defaults(v);
      decided.ShouldBeZLibCompressed = decision;
      TMV4Parameters automatic = Defaults(v);
      // Set explicitly, since the defaults do not all say Auto: sub-format 2 compresses without an
      // entropy test.
      automatic.ShouldBeZLibCompressed = TYesNoAuto::Auto;
      EXPECT_EQ(encrypt(in, automatic), encrypt(in, decided)) << v << " " << in;
    }
  }
  // Back to unpredictable values for the tests that follow, such as those that expect a fresh IV
  // and seed.
  RandomSeed();
}

// The tasks of a run in the order they started, and whether every report fits the one
// before it: a task starts at 0 once the previous one has finished, the reports between
// carry its name, and it finishes at its size.
struct TProgressLog {
  std::vector<std::string> Tasks;
  bool WellFormed = true;
  // Starts as Finished, as though a task had just ended, so the first report has to be a Started
  // at position 0.
  TMvProgressState Last = TMvProgressState::Finished;

  void Record(std::int64_t size, std::int64_t pos, const std::string& task,
              TMvProgressState state) {
    if (state == TMvProgressState::Started) {
      WellFormed &= Last == TMvProgressState::Finished && pos == 0;
      Tasks.push_back(task);
    } else {
      // Also catches a report that comes before any task has started. Tasks is then empty, and the
      // check for that stands first so that back() is not reached.
      WellFormed &= !Tasks.empty() && Tasks.back() == task;
    }
    if (state == TMvProgressState::Finished) WellFormed &= pos == size;
    Last = state;
  }
};

// The reports of Auto are those of the steps one after the other, all on the caller's
// thread: every chunk of the entropy test, then the encryption (or the compression and the
// encryption), then the HMAC.
TEST(MorvexEncodeFile, ProgressOfAutomaticCompressionOnTheCallersThread) {
  TTempFolder folder;
  const struct {
    std::string Content;
    std::vector<std::string> Tasks;
  } cases[] = {
      {RandomText(3 << 20, 4), {"Calc shannon entropy", "Encode stream", "Calc HMAC"}},
      {std::string(6 << 20, 'z'),
       {"Calc shannon entropy", "ZLib compress", "Encode stream", "Calc HMAC"}},
  };
  for (const auto& c : cases) {
    const std::string in = folder.WriteFile("in", c.Content);
    // The entropy test counts in chunks of 4096 bytes. Both inputs are whole multiples, 768 and
    // 1536 chunks, so the division loses nothing.
    const std::int64_t chunks = static_cast<std::int64_t>(c.Content.size() / 4096);
    TProgressLog log;
    std::vector<std::int64_t> entropyPositions;
    bool callersThread = true;
    const std::thread::id caller = std::this_thread::get_id();
    Morvex4X_EncodeFile(
        in, folder.File("out"), "pw", Defaults(fvMv51),
        [&](std::int64_t size, std::int64_t pos, const std::string& task, TMvProgressState state) {
          // Collected in a flag over all reports, so one report from another thread is enough to
          // fail the test.
          callersThread &= std::this_thread::get_id() == caller;
          log.Record(size, pos, task, state);
          if (task == "Calc shannon entropy") {
            // During the entropy test, size is the number of chunks and not of bytes.
            log.WellFormed &= size == chunks;
            if (state == TMvProgressState::Processing) entropyPositions.push_back(pos);
          }
        });
    EXPECT_EQ(log.Tasks, c.Tasks);
    EXPECT_TRUE(log.WellFormed);
    EXPECT_TRUE(callersThread);
    EXPECT_EQ(log.Last, TMvProgressState::Finished);
    // The expected positions are 1, 2, 3 and so on up to the last chunk, so a report that is
    // skipped, doubled or out of order breaks the comparison.
    std::vector<std::int64_t> everyChunk(static_cast<std::size_t>(chunks));
    std::iota(everyChunk.begin(), everyChunk.end(), 1);
    EXPECT_EQ(entropyPositions, everyChunk);
    // Three tasks mean that nothing was compressed, and then the container is exactly 207 bytes
    // longer than the input. With the fourth task the size must differ, so both sides have to
    // agree in either case.
    EXPECT_EQ(ReadFileBytes(folder.File("out")).size() == c.Content.size() + 207,
              c.Tasks.size() == 3);
  }
}

TEST(MorvexEncodeFile, ProgressOfEachStepInOrder) {
  TTempFolder folder;
  const std::string in = folder.WriteFile("in.txt", std::string(20000, 'a'));
  // Sub-format 5 tests the entropy first and ends with an HMAC. Sub-format 2 compresses straight
  // away and ends with a hash. Sub-format 0 does neither, so encryption is its only task.
  const struct {
    TMv4FormatVersion V;
    std::vector<std::string> Tasks;
  } cases[] = {
      {fvMv51, {"Calc shannon entropy", "ZLib compress", "Encode stream", "Calc HMAC"}},
      {fvMv41Beta, {"ZLib compress", "Encode stream", "Calc hash"}},
      {fvOrsolanExample, {"Encode stream"}},
  };
  for (const auto& c : cases) {
    TProgressLog log;
    Morvex4X_EncodeFile(in, folder.File("out"), "pw", Defaults(c.V),
                        [&](std::int64_t size, std::int64_t pos, const std::string& task,
                            TMvProgressState state) { log.Record(size, pos, task, state); });
    EXPECT_EQ(log.Tasks, c.Tasks) << static_cast<int>(c.V);
    EXPECT_TRUE(log.WellFormed);
    EXPECT_EQ(log.Last, TMvProgressState::Finished);
  }
}

TEST(MorvexEncodeFile, OldSubFormatsAndTheirNames) {
  TTempFolder folder;
  // Sub-format 1 ends its name with "?", so a "?" or control byte in it would cut the name
  // short and shift the fields after it.
  const std::string in = folder.WriteFile("what?\x01.txt", "data");
  Morvex4X_EncodeFile(in, folder.File("out"), "pw", Defaults(fvMv40));
  const TBytes file = ReadFileBytes(folder.File("out"));
  // Both the question mark and the control byte become underscores, so the name keeps its length
  // and the "?" behind it is the only one.
  EXPECT_EQ(RefParse(file, 1, 64, 16).Field("name").Bytes, Bytes("what__.txt"));
  EXPECT_EQ(RefDecrypt(file, 1, "SHA512", "pw").Data, Bytes("data"));
  // Characters Windows-1252 lacks are stored as "?" in a password of the old sub-formats.
  TMV4Parameters p = Defaults(fvMv41Beta);
  Morvex4X_EncodeFile(in, folder.File("out"), "\u4e2d", p);
  // The password was a single Chinese character, so the key is that of the password "?". The
  // reference opens the container with exactly that.
  EXPECT_EQ(RefDecrypt(ReadFileBytes(folder.File("out")), 2, "SHA512", "?").Data, Bytes("data"));
}

// The refusals that need no file: nothing is created, a file under the output name stays.
TEST(MorvexEncodeFile, RefusalsBeforeAnythingIsCreated) {
  using Change = std::function<void(TMV4Parameters&, std::string&, std::string&)>;
  // Apply may change the parameters, the output name and the password, in that order. Each case
  // breaks one thing, so the message shows which check refused it.
  const struct {
    Change Apply;
    std::string Message;
  } cases[] = {
      {[](auto&, auto& out, auto&) { out.clear(); }, "Output filename must not be empty"},
      {[](auto& p, auto&, auto&) { p.CipherMode = cmGCM; },
       "GCM Auth Tag required for cipher mode GCM"},
      {[](auto&, auto&, auto& pw) { pw.clear(); }, "An empty password is not allowed"},
      {[](auto& p, auto&, auto&) { p.IVSizeInBytes = 256; },
       "IV size 256 not possible: a container stores 0 to 255 bytes"},
      {[](auto& p, auto&, auto&) { p.IVSizeInBytes = -1; },
       "IV size -1 not possible: a container stores 0 to 255 bytes"},
      {[](auto& p, auto&, auto&) { p.SeedSize = 256; },
       "Seed size 256 not possible: a container stores 0 to 255 bytes"},
      {[](auto& p, auto&, auto&) {
         // Replaces all the parameters, since the refusal depends on the sub-format: its way of
         // storing the cipher has no place for this class.
         p = Defaults(fvMv41Beta);
         p.CipherClass = &TCipher_AES128::ClassDesc;
       },
       "Cipher TCipher_AES128 cannot be stored in this format version"},
      {[](auto& p, auto&, auto&) {
         p = Defaults(fvMv41FinalCancelled);
         p.HashClass = &THash_SHA224::ClassDesc;
       },
       "Hash THash_SHA224 cannot be stored in this format version"},
      {[](auto& p, auto&, auto&) { p.CipherClass = &TCipher_RC4::ClassDesc; },
       "Cipher TCipher_RC4 cannot be stored in mode cmCTSx in this format version"},
      {[](auto& p, auto&, auto&) { p.KDF = kvUnknown; }, "Unknown key derivation function"},
      {[](auto&, auto&, auto&) { std::filesystem::remove("in.bin"); },
       "File or folder in.bin not found"},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    const std::string previous = "previous content";
    folder.WriteFile("in.bin", "data");
    folder.WriteFile("out", previous);
    const std::set<std::string> before = Listing(folder.Path());
    TMV4Parameters p = Defaults(fvMv51);
    std::string out = folder.File("out"), password = "pw";
    const std::string cwd = fs::current_path();
    // The folder becomes the current one before Apply runs, because one case deletes "in.bin" by
    // its relative name and the expected message repeats that name without a path.
    fs::current_path(folder.Path());
    c.Apply(p, out, password);
    const std::string message =
        Raised([&] { Morvex4X_EncodeFile("in.bin", out, password, p); }).Message;
    // Restored before the checks and before the folder is removed, so no later case or test starts
    // in a directory that is gone.
    fs::current_path(cwd);
    EXPECT_EQ(message, c.Message);
    EXPECT_EQ(ReadFileBytes(folder.File("out")), Bytes(previous)) << c.Message;
    // The case of the missing input deletes the file itself, so its listing differs from the
    // earlier one for a reason that has nothing to do with the writer.
    if (c.Message.find("not found") == std::string::npos) {
      EXPECT_EQ(Listing(folder.Path()), before);
    }
  }
}

TEST(MorvexEncodeFile, SubFormat0RefusesInputsOf4GiB) {
  TTempFolder folder;
  const std::string in = folder.File("big");
  { std::ofstream create(in); }
  // Exactly 2^32 bytes, the smallest size that must be refused.
  ASSERT_EQ(::truncate(in.c_str(), 0x100000000), 0);  // sparse: nothing is read before the check
  EXPECT_EQ(Raised([&] {
              Morvex4X_EncodeFile(in, folder.File("out"), "pw", Defaults(fvOrsolanExample));
            }).Message,
            "Files of 4 GiB or more cannot be stored in format version 0");
  EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"big"});
}

// Sub-format 0 has no folder flag; the single-stream formats hold no tree and WIM cannot be
// written here. Each is refused before anything is created.
TEST(MorvexEncodeFile, FoldersNeedAnArchiveFormatThatHoldsATree) {
  TTempFolder folder;
  fs::create_directory(folder.File("dir"));
  folder.WriteFile("dir/a.txt", "a");
  folder.WriteFile("out", "keep");
  const std::set<std::string> before = Listing(folder.Path());
  // Sub-format 5 parameters with another archive format, chosen by its 7-Zip class id.
  const auto inFormat = [](const char* guid) {
    TMV4Parameters p = Defaults(fvMv51);
    p.SevenZipAlgo = StringToGUID(guid);
    return p;
  };
  const std::pair<TMV4Parameters, const char*> cases[] = {
      {Defaults(fvOrsolanExample),
       "Encryption of folders is not supported. Please pack the file contents using an external "
       "tool."},
      {inFormat("{23170F69-40C1-278A-1000-000110EF0000}"),
       "Folders cannot be packed in the .gz format"},
      {inFormat("{23170F69-40C1-278A-1000-000110020000}"),
       "Folders cannot be packed in the .bz2 format"},
      {inFormat("{23170F69-40C1-278A-1000-0001100C0000}"),
       "Folders cannot be packed in the .xz format"},
      {inFormat("{23170F69-40C1-278A-1000-000110E60000}"),
       "Folders cannot be packed in the .wim format"},
  };
  for (const auto& [parameters, message] : cases) {
    // An ordinary reference for the lambda to capture, as not every compiler accepts the capture
    // of a structured binding.
    const TMV4Parameters& p = parameters;
    EXPECT_EQ(Raised([&] {
                Morvex4X_EncodeFile(folder.File("dir/"), folder.File("out"), "pw", p);
              }).Message,
              message);
    // Neither a packed archive nor a temporary file may remain, and the existing output must keep
    // its content.
    EXPECT_EQ(Listing(folder.Path()), before);
    EXPECT_EQ(ReadFileBytes(folder.File("out")), Bytes("keep"));
  }
}

// A failure after the container has been partly written: TCipher_Null's MAC is longer than
// its one-byte block, an internal error raised after the data.
TEST(MorvexEncodeFile, FailureLeavesTheOutputAsItWasAndNoTemporaryFile) {
  TMV4Parameters p = Defaults(fvMv51);
  p.ShouldBeZLibCompressed = TYesNoAuto::Yes;
  const TTempFolder probe;
  // Runs the body once for each form of temporary file, with unnamed telling which one is in use.
  // The guarantees are the same, but only a named file can be seen in the folder.
  ForEachTempFileForm(probe.Path(), [&](bool unnamed) {
    // With and without an earlier output, as a failed run must neither damage an old container nor
    // leave a new one behind.
    for (bool existed : {true, false}) {
      TTempFolder folder;
      const std::string in = folder.WriteFile("in.txt", std::string(50000, 'z'));
      if (existed) folder.WriteFile("out", "the old container");
      const std::set<std::string> before = Listing(folder.Path());
      bool sawTemporary = false;
      // The run fails once encryption is under way, as when a callback gives up.
      EXPECT_THROW(Morvex4X_EncodeFile(
                       in, folder.File("out"), "pw", p,
                       [&](std::int64_t, std::int64_t, const std::string& task, TMvProgressState) {
                         sawTemporary |= Listing(folder.Path()).size() > before.size();
                         // The callback itself ends the run: the first report of this task throws,
                         // and the exception has to travel through the writer to the caller. The
                         // folder is listed first, while the temporary file still exists.
                         if (task == "Encode stream") throw Exception("stopped");
                       }),
                   Exception);
      // Shows that the failure came after the temporary file was made. Without this, the listing
      // below could pass because nothing had been created yet.
      EXPECT_EQ(sawTemporary, !unnamed);
      EXPECT_EQ(Listing(folder.Path()), before);
      if (existed) {
        EXPECT_EQ(ReadFileBytes(folder.File("out")), Bytes("the old container"));
      }
    }
  });
}

TEST(MorvexEncodeFile, TemporaryFilesLieBesideTheOutputOrHaveNoName) {
  // Input and output lie in separate folders, so a temporary file beside the input could not be
  // taken for one beside the output.
  TTempFolder input, output;
  ForEachTempFileForm(output.Path(), [&](bool unnamed) {
    const std::string in = input.WriteFile("data.txt", std::string(30000, 'q'));
    std::set<std::string> seen;
    Morvex4X_EncodeFile(in, output.File("result.mv"), "pw", Defaults(fvMv51),
                        [&](std::int64_t, std::int64_t, const std::string&, TMvProgressState) {
                          // Names are gathered over all reports, so a file that exists only during
                          // one step is noticed as well.
                          for (const std::string& name : Listing(output.Path())) seen.insert(name);
                          EXPECT_EQ(Listing(input.Path()), std::set<std::string>{"data.txt"});
                        });
    if (unnamed) {
      // Nothing appears before the finished container does.
      EXPECT_EQ(seen, std::set<std::string>{});
    } else {
      // Only the container, under a name of its own: the compressed data goes straight
      // into the cipher, never into a file.
      EXPECT_EQ(seen.size(), 1u);
      // A temporary name is "_Tmp_" followed by ten more characters. The length check also rules
      // out the final name, which would mean that the container appeared before it was finished.
      for (const std::string& name : seen)
        EXPECT_TRUE(name.size() == 15 && name.rfind("_Tmp_", 0) == 0) << name;
    }
    EXPECT_EQ(Listing(output.Path()), std::set<std::string>{"result.mv"});
    // The next form must start with an empty folder, or the finished container of this run would
    // be among the names seen.
    fs::remove(output.File("result.mv"));
  });
}

TEST(MorvexEncodeFile, EncryptingAFileOntoItself) {
  TTempFolder folder;
  const std::string content = RandomText(20000, 9);
  const std::string path = folder.WriteFile("same.bin", content);
  // Input and output are the same path, so the plaintext must stay readable until the container is
  // complete. Writing straight into the output would destroy the data still to be read.
  Morvex4X_EncodeFile(path, path, "pw", Defaults(fvMv51));
  EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"same.bin"});
  // The reference gets the content back, which shows that the container was made from the original
  // bytes and not from a file already partly replaced.
  EXPECT_EQ(RefDecrypt(ReadFileBytes(path), 5, "SHA3-512", "pw").Data, Bytes(content));
}

}  // namespace
