// Every refusal of the reader, in its order and with its message, and what a failure leaves:
// nothing new in the folder, and an output file that existed before byte for byte as it was.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "ContainerTestUtil.h"
#include "container/MorvexDecoder.h"
#include "container/MorvexIdentity.h"
#include "container/MorvexKeys.h"
#include "container/MorvexMessages.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/ByteOrder.h"
#include "platform/Format.h"
#include "support/Raised.h"
#include "support/TempFileForms.h"
#include "support/TestSupport.h"
#include "util/MorvexZLibInflate.h"

namespace {

const TBytes kPrecious = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};
const std::string kHMACMismatch = SHMACMismatch;

struct TFailure {
  std::string Message;
  std::vector<std::string> Tasks;  // the steps that reported progress, in order
};

// Decrypts Container onto an output file that already exists; expects a failure and checks
// that the folder holds exactly what it held before.
TFailure DecryptFailing(const TBytes& container, const std::string& password,
                        const std::string& label) {
  const TTempFolder folder;
  WriteFileBytes(folder.File("c.mvx"), container);
  WriteFileBytes(folder.File("out"), kPrecious);
  TFailure failure;
  std::string out = folder.File("out");
  const TMvProgressEvent progress = [&](std::int64_t, std::int64_t, const std::string& task,
                                        TMvProgressState state) {
    if (state == TMvProgressState::Started) failure.Tasks.push_back(task);
  };
  failure.Message =
      Raised([&] { Morvex4X_DecodeFile(folder.File("c.mvx"), out, password, progress); }).Message;
  EXPECT_NE(failure.Message, "") << label << ": no failure";
  EXPECT_EQ(out, folder.File("out")) << label;
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"c.mvx", "out"})) << label;
  EXPECT_EQ(ReadFileBytes(folder.File("out")), kPrecious) << label;
  EXPECT_EQ(ReadFileBytes(folder.File("c.mvx")), container) << label;
  return failure;
}

std::string InfoError(const TBytes& container) {
  const TTempFolder folder;
  WriteFileBytes(folder.File("c.mvx"), container);
  return Raised([&] { Morvex4X_DecodeFile(folder.File("c.mvx"), "", {}); }).Message;
}

// Containers of the writer, made in a folder of their own.
TBytes Container(const TMV4Parameters& p, TByteView plain, const std::string& password = "pw") {
  const TTempFolder folder;
  return MakeContainer(folder.Path(), "plain.txt", plain, password, p);
}

TMV4Parameters Uncompressed(TMv4FormatVersion v = fvMv51) {
  TMV4Parameters p = Defaults(v);
  p.ShouldBeZLibCompressed = TYesNoAuto::No;
  return p;
}

TMV4Parameters Gcm(std::uint8_t tag) {
  TMV4Parameters p = Uncompressed();
  p.CipherMode = cmGCM;
  p.GCMAuthTagSizeInBytes = tag;
  return p;
}

TBytes Patched(TBytes bytes, std::size_t offset, std::initializer_list<std::uint8_t> values) {
  std::ranges::copy(values, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

TBytes Flipped(TBytes bytes, std::size_t offset, std::uint8_t mask = 0x01) {
  bytes[offset] ^= mask;
  return bytes;
}

TBytes Resealed(TBytes bytes, const std::string& password = "pw") {
  ResealHMAC(bytes, password);
  return bytes;
}

TBytes Cat(std::initializer_list<TByteView> parts) {
  TBytes all;
  for (TByteView part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TBytes Text(const std::string& text) { return TBytes(text.begin(), text.end()); }

constexpr std::size_t kIterations = TMv51Offsets::Kdf + 1;

TBytes kFastPbkdf2(TDECHashClass hash, TByteView data, TByteView seed, std::int32_t,
                   std::int32_t keySize) {
  return TDECHashAuthentication::PBKDF2(hash, data, seed, 1, keySize);
}

// A zlib stream of Blocks MiB of zeros, made of one deflated MiB repeated: each block
// is deflated alone and ends byte-aligned, so the copies follow one another as they are.
TBytes ZerosAsZLib(int blocks) {
  const TBytes zeros(1048576, 0);
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  TBytes block(deflateBound(&z, zeros.size()) + 64);
  z.next_in = const_cast<Bytef*>(zeros.data());
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = block.data();
  z.avail_out = static_cast<uInt>(block.size());
  deflate(&z, Z_SYNC_FLUSH);
  block.resize(block.size() - z.avail_out);
  deflateEnd(&z);
  TBytes stream{0x78, 0xDA};
  for (int i = 0; i < blocks; ++i) stream.insert(stream.end(), block.begin(), block.end());
  const TBytes end{0x03, 0x00, 0x00, 0x00, 0x00, 0x01};  // the last block; the Adler-32 is wrong
  stream.insert(stream.end(), end.begin(), end.end());
  return stream;
}

// A sub-format 1 container up to its seed, with Name as its name bytes.
TBytes SubFormat1Start(const std::string& name) {
  return Cat({TBytes{0x00, 0x01}, Text(name), Text("?"), TBytes(16, 0x11)});
}

// A sub-format 2 container: the offset of the name text and of the identity base.
constexpr std::size_t kSf2Name = 2;

TEST(ContainerReaderFailure, EmptyOutputNameAndMissingInput) {
  const TTempFolder folder;
  std::string empty;
  EXPECT_EQ(Raised([&] { Morvex4X_DecodeFile(folder.File("c"), empty, "pw", {}); }).Message,
            "Output filename must not be empty");
  std::string out = folder.File("out");
  EXPECT_EQ(Raised([&] { Morvex4X_DecodeFile("missing.mvx", out, "pw", {}); }).Message,
            "File or folder missing.mvx not found");
  EXPECT_EQ(Raised([&] { Morvex4X_DecodeFile(folder.Path(), out, "pw", {}); }).Message,
            "File or folder " + folder.Path() + " not found");
  EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

TEST(ContainerReaderFailure, UnrecognisedFilesAndFlagsThatDoNotFit) {
  const std::string line5 = "[1.3.6.1.4.1.61947.2.2.1.4.5]\r\n";
  const std::vector<TBytes> files = {
      {},
      {0x01},
      {0x00, 0x00},
      {0x00, 0x04},
      {0x00, 0x04, 0x55, 0x66, 0x77},
      {0x02, 0x01, 0x3F},  // compression needs sub-format 2 or later
      {0x04, 0x02, 0x3F},  // flag bit 2
      {0x80, 0x03, 0x00},  // flag bit 7
      Text(line5),         // the line alone, without the flags byte
      Cat({Text(line5), TBytes{0x04}}),
      Cat({Text("[1.3.6.1.4.1.61947.2.2.1.4.6]\r\n"), TBytes{0x00}}),
  };
  for (const TBytes& file : files) {
    const TFailure f = DecryptFailing(file, "pw", ToHex(file));
    EXPECT_EQ(
        f.Message,
        "Unsupported file format version. Please try downloading the latest version of Morvex")
        << ToHex(file);
    EXPECT_EQ(InfoError(file), f.Message) << ToHex(file);
  }
}

TEST(ContainerReaderFailure, ControlBytesInOldNames) {
  // Only the first byte of a sub-format 1 name may be a control byte.
  EXPECT_EQ(DecryptFailing(SubFormat1Start("ab\ncd"), "pw", "LF inside").Message,
            "Invalid file name");
  EXPECT_EQ(InfoError(SubFormat1Start("ab\rcd")), "Invalid file name");
  EXPECT_EQ(InfoError(SubFormat1Start("\nabc")), "");
  // A name has no end within 64 KiB: no file system holds such a name, and the text is not
  // collected without bound.
  EXPECT_EQ(InfoError(SubFormat1Start(std::string(1000, 'n'))), "");
  EXPECT_EQ(InfoError(Cat({TBytes{0x00, 0x01}, TBytes(70000, 'n')})), "Invalid file name");
  // Sub-format 2 names are Base64 lines: CR LF belong to them, other control bytes do not.
  const TBytes sf2 = Container(Defaults(fvMv41Beta), PlainText(10));
  EXPECT_EQ(InfoError(Patched(sf2, kSf2Name + 3, {0x01})), "Invalid file name");
  EXPECT_EQ(DecryptFailing(Patched(sf2, kSf2Name + 3, {0x1F}), "pw", "sf2").Message,
            "Invalid file name");
}

TEST(ContainerReaderFailure, UnknownIdentities) {
  const TBytes sf5 = Container(Uncompressed(), PlainText(10));
  const TMv51Offsets at;
  EXPECT_EQ(DecryptFailing(Patched(sf5, at.CipherId, {0, 0, 0, 1}), "pw", "cipher").Message,
            "Cipher ID 0x00000001 with base 0x1259D82A not found");
  EXPECT_EQ(DecryptFailing(Patched(sf5, at.HashId, {0, 0, 0, 1}), "pw", "hash").Message,
            "Hash ID 0x00000001 with base 0x1259D82A not found");
  // Sub-format 2 stores its base: the name "cGxhaW4udHh0" and "?" come first.
  const TBytes sf2 = Container(Defaults(fvMv41Beta), PlainText(10));
  const std::size_t base = kSf2Name + 13;
  EXPECT_EQ(LoadBE32(sf2.data() + base), 0x84671842u);
  const TBytes otherBase = Patched(sf2, base, {0xAB, 0xCD, 0xEF, 0x01});
  EXPECT_EQ(DecryptFailing(otherBase, "pw", "base").Message,
            FormatText("Cipher ID 0x%.8X with base 0xABCDEF01 not found",
                       LoadBE32(sf2.data() + base + 4)));
  // The cipher is looked up before the hash.
  const TBytes both = Patched(Patched(sf5, at.CipherId, {0, 0, 0, 2}), at.HashId, {0, 0, 0, 3});
  EXPECT_EQ(InfoError(both), "Cipher ID 0x00000002 with base 0x1259D82A not found");
}

TEST(ContainerReaderFailure, HeaderValuesNoContainerCanHold) {
  const TBytes sf5 = Container(Uncompressed(), PlainText(10));
  const TMv51Offsets at;
  const struct {
    std::size_t Offset;
    std::uint8_t Value;
    const char* Message;
  } cases[] = {
      {at.Mode, 10, "Invalid cipher mode"},    {at.Mode, 0xFF, "Invalid cipher mode"},
      {at.Padding, 6, "Invalid padding mode"}, {at.Padding, 0xFF, "Invalid padding mode"},
      {at.Kdf, 0, "Invalid KDF version"},      {at.Kdf, 6, "Invalid KDF version"},
      {at.Kdf, 0xFF, "Invalid KDF version"},
  };
  for (const auto& c : cases) {
    const TBytes file = Patched(sf5, c.Offset, {c.Value});
    const std::string label = std::to_string(c.Offset) + "=" + std::to_string(c.Value);
    // Refused before the key is derived: the HMAC is never computed.
    const TFailure f = DecryptFailing(file, "pw", label);
    EXPECT_EQ(f.Message, c.Message) << label;
    EXPECT_TRUE(f.Tasks.empty()) << label;
    EXPECT_EQ(InfoError(file), c.Message) << label;
  }
  // The mode is read before the hash identity, the padding after it.
  EXPECT_EQ(InfoError(Patched(Patched(sf5, at.Mode, {12}), at.HashId, {0, 0, 0, 1})),
            "Invalid cipher mode");
  EXPECT_EQ(InfoError(Patched(Patched(sf5, at.Padding, {9}), at.HashId, {0, 0, 0, 1})),
            "Hash ID 0x00000001 with base 0x1259D82A not found");
}

// A count below one would derive a key that does not depend on the password.
TEST(ContainerReaderFailure, IterationCountsBelowOne) {
  TMV4Parameters p = Uncompressed();
  p.KDF = kvPbkdf2;
  p.PBKDF_Iterations = 3;
  const TBytes sf5 = Container(p, PlainText(10));
  const std::size_t iterations = TMv51Offsets::Kdf + 1;
  EXPECT_EQ(LoadLE32(sf5.data() + iterations), 3u);
  for (std::int32_t count : {0, -1, -100000}) {
    TBytes file = sf5;
    StoreLE32(file.data() + iterations, static_cast<std::uint32_t>(count));
    EXPECT_EQ(DecryptFailing(file, "pw", std::to_string(count)).Message,
              "PBKDF Iterations must be >0");
    EXPECT_EQ(InfoError(file), "PBKDF Iterations must be >0");
  }
}

// A damaged or hostile count must not keep the reader hashing: above the limit it is refused
// before any key is derived (no step reports progress), while the header-only reading,
// which derives nothing, still reports the count. The limit only rises by the variable.
TEST(ContainerReaderFailure, IterationCountsAboveTheLimit) {
  // One flipped bit turns KDFx into PBKDF2, whose count then comes from the ciphertext: a
  // random number, which for about half of all containers is a large positive one.
  TBytes flipped;
  std::int32_t flippedCount = 0;
  for (int attempt = 0; attempt < 64 && flippedCount <= DefaultMaxIterations; ++attempt) {
    flipped = Flipped(Container(Defaults(), PlainText(100)), TMv51Offsets::Kdf);
    flippedCount = static_cast<std::int32_t>(LoadLE32(flipped.data() + kIterations));
  }
  ASSERT_GT(flippedCount, DefaultMaxIterations);
  TMV4Parameters p = Uncompressed();
  p.KDF = kvPbkdf2;
  p.PBKDF_Iterations = 3;
  TBytes largest = Container(p, PlainText(10));
  StoreLE32(largest.data() + kIterations, 0x7FFFFFFF);
  for (const auto& [file, count] : {std::pair{flipped, flippedCount}, {largest, 0x7FFFFFFF}}) {
    const std::string label = std::to_string(count);
    const TFailure f = DecryptFailing(file, "correct horse battery staple", label);
    EXPECT_EQ(f.Message, FormatText(SIterationsAboveLimit, count, DefaultMaxIterations)) << label;
    EXPECT_TRUE(f.Tasks.empty()) << label;
    const TTempFolder folder;
    WriteFileBytes(folder.File("c.mvx"), file);
    EXPECT_EQ(Morvex4X_DecodeFile(folder.File("c.mvx"), "", {}).Parameters.PBKDF_Iterations, count);
  }

  const struct {
    const char* Value;
    std::int32_t Limit;
  } settings[] = {{"2147483647", 0x7FFFFFFF},           {"20000000", 20000000},
                  {"5", DefaultMaxIterations},          {"", DefaultMaxIterations},
                  {"1e9", DefaultMaxIterations},        {"-3", DefaultMaxIterations},
                  {"99999999999", DefaultMaxIterations}};
  for (const auto& s : settings) {
    ::setenv("MORVEX_MAX_ITERATIONS", s.Value, 1);
    EXPECT_EQ(Morvex4X_MaxIterations(), s.Limit) << s.Value;
  }
  // Raised far enough, the count is derived (here by a fast stand-in) and the HMAC judges.
  ::setenv("MORVEX_MAX_ITERATIONS", "2147483647", 1);
  Morvex4X_ReplacePbkdf2(kFastPbkdf2);
  EXPECT_EQ(DecryptFailing(largest, "wrong", "raised").Message, kHMACMismatch);
  Morvex4X_ReplacePbkdf2(nullptr);
  ::unsetenv("MORVEX_MAX_ITERATIONS");
}

// A stored size is a promise about the inflated data: 2 GiB of zeros from a container that
// says 100 bytes stops at the promise instead of filling the disk.
TEST(ContainerReaderFailure, DataThatExpandsBeyondItsStoredSize) {
  TMV4Parameters p = Uncompressed();
  p.ContainFileOrigSize = true;
  const TBytes bomb = ZerosAsZLib(2048);  // 2048 blocks of 1 MiB
  TBytes file = Container(p, bomb);
  file[TMv51Offsets::Flags] |= 2;
  StoreLE64(file.data() + TMv51Offsets::OrigSize, 100);
  const TFailure bombFailure = DecryptFailing(Resealed(file), "pw", "2 GiB");
  EXPECT_EQ(bombFailure.Message, SExpandsBeyondStoredSize);
  EXPECT_EQ(bombFailure.Tasks,
            (std::vector<std::string>{"Verify HMAC", "Decode stream", "ZLib decompress"}));
  // Without a stored size the same data inflates until its end, which is missing here.
  TBytes endless = ZerosAsZLib(3);
  endless.resize(endless.size() - 6);
  TBytes unsized = Container(Uncompressed(), endless);
  unsized[TMv51Offsets::Flags] |= 2;
  EXPECT_EQ(DecryptFailing(Resealed(unsized), "pw", "no end").Message,
            "unexpected end of the compressed data");

  // The exact size passes; one byte less is refused.
  TMV4Parameters compressed = p;
  compressed.ShouldBeZLibCompressed = TYesNoAuto::Yes;
  const TBytes text = PlainText(3000);
  const TBytes exact = Container(compressed, text);
  ASSERT_EQ(LoadLE64(exact.data() + TMv51Offsets::OrigSize), text.size());
  const TTempFolder folder;
  WriteFileBytes(folder.File("c.mvx"), exact);
  std::string out = folder.File("out");
  Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pw", {});
  EXPECT_EQ(ReadFileBytes(out), text);
  TBytes shorter = exact;
  StoreLE64(shorter.data() + TMv51Offsets::OrigSize, text.size() - 1);
  EXPECT_EQ(DecryptFailing(Resealed(shorter), "pw", "one less").Message, SExpandsBeyondStoredSize);
}

// A sub-format 3 name is at most 64 KiB, like the others: a longer length is refused before
// the name is allocated, so 4 GiB is never asked for (a read of it would fail on the file's
// end instead).
TEST(ContainerReaderFailure, SubFormat3NameLengths) {
  const TBytes sf3 = Container(Defaults(fvMv41FinalCancelled), PlainText(10));
  constexpr std::size_t kNameLength = 3;  // after the flags, the version and the key byte
  const struct {
    std::uint32_t Length;
    const char* Message;
  } cases[] = {{0xFFFFFFFF, "Invalid file name"},
               {65537, "Invalid file name"},
               {65536, "Stream read error"}};
  for (const auto& c : cases) {
    TBytes file = sf3;
    StoreBE32(file.data() + kNameLength, c.Length);
    EXPECT_EQ(InfoError(file), c.Message) << c.Length;
    EXPECT_EQ(DecryptFailing(file, "pw", std::to_string(c.Length)).Message, c.Message);
  }
}

TEST(ContainerReaderFailure, EmptyAndWrongPasswords) {
  const TBytes sf5 = Container(Defaults(), PlainText(100));
  EXPECT_EQ(DecryptFailing(sf5, "", "empty").Message, "An empty password is not allowed");
  // Encrypt-then-HMAC: the wrong password is found before anything is decrypted.
  const TFailure wrong = DecryptFailing(sf5, "pW", "wrong");
  EXPECT_EQ(wrong.Message, "HMAC mismatch. The password is probably wrong or the file is corrupt.");
  EXPECT_EQ(wrong.Tasks, std::vector<std::string>{"Verify HMAC"});

  // Sub-format 2 can only tell after decrypting everything; the plaintext is wiped then.
  const TBytes sf2 = Container(Defaults(fvMv41Beta), PlainText(20000));
  const TFailure late = DecryptFailing(sf2, "pW", "sub-format 2");
  EXPECT_EQ(late.Message, "Hash mismatch. Password wrong or file corrupt.");
  EXPECT_EQ(late.Tasks, (std::vector<std::string>{"Decode stream", "Verify hash"}));
}

// Behind a correct HMAC: the cipher MAC, the GCM tag and its length, the length of the data.
TEST(ContainerReaderFailure, ChecksBehindTheHMAC) {
  const TBytes sf5 = Container(Uncompressed(), PlainText(40));
  const std::size_t mac = sf5.size() - 64 - 16;
  const TFailure macFailure = DecryptFailing(Resealed(Flipped(sf5, mac + 15)), "pw", "MAC");
  EXPECT_EQ(macFailure.Message, "DEC CalcMAC mismatch");
  EXPECT_EQ(macFailure.Tasks, (std::vector<std::string>{"Verify HMAC", "Decode stream"}));

  const TBytes gcm = Container(Gcm(12), PlainText(40));
  const std::size_t tag = gcm.size() - 64 - 12;
  EXPECT_EQ(DecryptFailing(Resealed(Flipped(gcm, tag, 0x80)), "pw", "tag").Message,
            "GCM Auth Tag mismatch");
  EXPECT_EQ(gcm[TMv51Offsets::Data], 12);
  for (std::uint8_t length : {0, 3, 17, 255}) {
    const TBytes file = Patched(gcm, TMv51Offsets::Data, {length});
    const std::string message =
        FormatText("Invalid GCM Auth Tag size %d (allowed are 4 to 16 bytes)", length);
    EXPECT_EQ(DecryptFailing(Resealed(file), "pw", "tag length").Message, message);
    EXPECT_EQ(InfoError(file), message);
  }

  // An empty plaintext has no ciphertext: without its MAC the file is too short for it.
  const TBytes empty = Container(Uncompressed(), {});
  ASSERT_EQ(empty.size(), 127u + 16 + 64);
  TBytes noMac(empty.begin(), empty.begin() + 127);
  noMac.resize(127 + 64);
  EXPECT_EQ(DecryptFailing(Resealed(noMac), "pw", "no MAC").Message,
            "The file is damaged: too short for its own fields");
}

// The data is decrypted while the HMAC is computed, but the HMAC's verdict comes first: a
// container whose decryption fails (padding, cipher MAC, tag, tag length) and whose HMAC
// does not match fails with the HMAC mismatch alone, and the decryption reports nothing.
// Resealed, the same damage fails in the decryption's own check. Either way nothing of
// the decrypted data is left, under either form of temporary file.
TEST(ContainerReaderFailure, TheHMACVerdictWinsOverEveryDecryptionFailure) {
  const TBytes sf5 = Container(Uncompressed(), PlainText(40));
  TMV4Parameters padded = Uncompressed();
  padded.CipherMode = cmCBCx;
  padded.PaddingMode = pmPKCS7;
  const TBytes cbc = Container(padded, PlainText(40));
  const TBytes gcm = Container(Gcm(12), PlainText(40));
  TMV4Parameters compressed = Uncompressed();
  compressed.ShouldBeZLibCompressed = TYesNoAuto::Yes;
  const TBytes zlib = Container(compressed, PlainBytes(5000));
  const std::vector<std::string> hmacOnly = {"Verify HMAC"};
  const std::vector<std::string> decoded = {"Verify HMAC", "Decode stream"};
  const struct {
    const char* Label;
    TBytes Damaged;
    const char* Message;  // when the HMAC is resealed over the damage
    std::vector<std::string> Tasks;
  } cases[] = {
      // The last byte of the second ciphertext block flips the padding length byte.
      {"padding", Flipped(cbc, TMv51Offsets::Data + 31, 0x80), "Invalid TPKCS7Padding padding",
       decoded},
      {"cipher MAC", Flipped(sf5, sf5.size() - 64 - 1), "DEC CalcMAC mismatch", decoded},
      {"GCM tag", Flipped(gcm, gcm.size() - 64 - 1), "GCM Auth Tag mismatch", decoded},
      // The damaged data no longer inflates either, but the cipher MAC is judged first.
      {"compressed data", Flipped(zlib, TMv51Offsets::Data + 100), "DEC CalcMAC mismatch", decoded},
      {"GCM tag length", Patched(gcm, TMv51Offsets::Data, {255}),
       "Invalid GCM Auth Tag size 255 (allowed are 4 to 16 bytes)", hmacOnly},
  };
  const TTempFolder forms;
  ForEachTempFileForm(forms.Path(), [&](bool unnamed) {
    const std::string form = unnamed ? " (unnamed)" : " (named)";
    for (const auto& c : cases) {
      const TFailure unsealed = DecryptFailing(c.Damaged, "pw", c.Label + form);
      EXPECT_EQ(unsealed.Message, kHMACMismatch) << c.Label << form;
      EXPECT_EQ(unsealed.Tasks, hmacOnly) << c.Label << form;
      const TFailure resealed = DecryptFailing(Resealed(c.Damaged), "pw", c.Label + form);
      EXPECT_EQ(resealed.Message, c.Message) << c.Label << form;
      EXPECT_EQ(resealed.Tasks, c.Tasks) << c.Label << form;
    }
    // A wrong password fails the tag of GCM as well; no output existed before, none is left.
    const TTempFolder folder;
    WriteFileBytes(folder.File("c.mvx"), gcm);
    std::string out = folder.File("out");
    EXPECT_EQ(Raised([&] { Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pW", {}); }).Message,
              kHMACMismatch);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"c.mvx"}) << form;
  });
}

TEST(ContainerReaderFailure, IntegrityOfTheOldSubFormats) {
  // Sub-format 0: the cipher MAC, with its length stored before it.
  const TBytes sf0 = Container(Defaults(fvOrsolanExample), PlainText(30));
  EXPECT_EQ(DecryptFailing(Flipped(sf0, sf0.size() - 1), "pw", "sf0").Message,
            "DEC CalcMAC mismatch");
  // Sub-format 1: the digest of the plaintext.
  const TBytes sf1 = Container(Defaults(fvMv40), PlainText(30));
  EXPECT_EQ(DecryptFailing(Flipped(sf1, sf1.size() - 1), "pw", "sf1").Message,
            "Hash mismatch. Password wrong or file corrupt.");
  // Sub-formats 2 and 3: the terminus, checked after the hash and in the header-only mode.
  for (TMv4FormatVersion v : {fvMv41Beta, fvMv41FinalCancelled}) {
    const TBytes file = Container(Defaults(v), PlainText(30));
    const TBytes wrongEnd = Flipped(file, file.size() - 1);
    EXPECT_EQ(DecryptFailing(wrongEnd, "pw", "terminus").Message, "File terminus wrong");
    EXPECT_EQ(InfoError(wrongEnd), "File terminus wrong");
    const TBytes wrongData = Flipped(wrongEnd, file.size() - 20);
    EXPECT_EQ(DecryptFailing(wrongData, "pw", "hash first").Message,
              "Hash mismatch. Password wrong or file corrupt.");
  }
}

// Hash classes no container can use are refused when they are named, before any key.
TEST(ContainerReaderFailure, HashesThatCannotDeriveKeys) {
  const TBytes sf5 = Container(Uncompressed(), PlainText(10));
  const struct {
    const char* Hash;
    const char* Message;
  } cases[] = {{"THash_Shake128", "Hash not accepted: it has no fixed digest size"},
               {"THash_BCrypt", "Hash not accepted: password hashes cannot derive keys"}};
  for (const auto& c : cases) {
    TBytes file = sf5;
    StoreBE32(file.data() + TMv51Offsets::HashId,
              static_cast<std::uint32_t>(MV_DEC_Identity(0x1259D82A, c.Hash, false)));
    const TFailure f = DecryptFailing(file, "pw", c.Hash);
    EXPECT_EQ(f.Message, c.Message);
    EXPECT_TRUE(f.Tasks.empty());
    EXPECT_EQ(InfoError(file), c.Message);
  }
}

// The last check: the block the reader rebuilt must pass the validation of the parameters.
TEST(ContainerReaderFailure, RebuiltParametersAreValidated) {
  // The old sub-formats store no tag: their GCM is refused, after decryption in this case.
  const TBytes sf2 = Container(Defaults(fvMv41Beta), PlainText(10));
  EXPECT_EQ(InfoError(Patched(sf2, kSf2Name + 13 + 8, {cmGCM})),
            "GCM only accepted format version 4+");
}

TEST(ContainerReaderFailure, LengthsThatDoNotFitTheFile) {
  // Sub-format 0 stores the plaintext length in 32 bits; read as a signed number these
  // lengths would be negative ("the rest of the file").
  const TBytes sf0 = Container(Defaults(fvOrsolanExample), PlainText(30));
  const std::size_t length = 4 + 1 + 4 + 1 + 16;  // cipher, mode, hash, seed length, seed
  ASSERT_EQ(LoadBE32(sf0.data() + length), 30u);
  // After the field: 30 bytes of data, the MAC length and a 16-byte MAC.
  for (std::uint32_t stored : {48u, 0x80000000u, 0xFFFFFFF0u}) {
    TBytes file = sf0;
    StoreBE32(file.data() + length, stored);
    EXPECT_EQ(DecryptFailing(file, "pw", std::to_string(stored)).Message,
              "The file is damaged: too short for its own fields");
  }
  // Sub-format 2 cut short of its digest and terminus.
  const TBytes sf2 = Container(Defaults(fvMv41Beta), PlainText(10));
  const TBytes cut(sf2.begin(), sf2.end() - 70);
  EXPECT_EQ(DecryptFailing(cut, "pw", "sf2 cut").Message,
            "The file is damaged: too short for its own fields");
}

// Any single byte of a small container changed: no failure goes unnoticed, and where the
// byte is one the header does not check by itself, the HMAC finds it.
TEST(ContainerReaderFailure, EveryByteFlipped) {
  const TBytes sf5 = Container(Uncompressed(), PlainText(20));
  const TMv51Offsets at;
  const std::set<std::string> headerMessages = {
      "Unsupported file format version. Please try downloading the latest version of Morvex",
      "Invalid cipher mode",
      "Invalid padding mode",
      "Invalid KDF version",
      "Stream read error",
      "The file is damaged: too short for its own fields",
  };
  for (std::size_t i = 0; i < sf5.size(); ++i) {
    const std::string label = "byte " + std::to_string(i);
    const std::string message = DecryptFailing(Flipped(sf5, i, 0xFF), "pw", label).Message;
    const bool checkedByHMAC =
        (i >= at.Archive && i < at.NameLength) || (i >= at.OrigSize && i < at.CipherId) ||
        (i >= at.IV && i < at.Padding) || (i >= at.Seed && i < at.Kdf) || i >= at.Data;
    if (checkedByHMAC) {
      EXPECT_EQ(message, "HMAC mismatch. The password is probably wrong or the file is corrupt.")
          << label;
    } else if (message.starts_with("Cipher ID") || message.starts_with("Hash ID")) {
      EXPECT_TRUE(message.ends_with("with base 0x1259D82A not found")) << label;
    } else {
      EXPECT_TRUE(headerMessages.contains(message) ||
                  message ==
                      "HMAC mismatch. The password is probably wrong or the file is corrupt.")
          << label << ": " << message;
    }
  }
}

// Cut at every length: the header reports its own end, then the HMAC (or its missing room).
TEST(ContainerReaderFailure, TruncatedAtEveryLength) {
  const TBytes sf5 = Container(Uncompressed(), PlainText(20));
  const std::size_t header = TMv51Offsets::Data;
  for (std::size_t length = 0; length < sf5.size(); ++length) {
    const TBytes file(sf5.begin(), sf5.begin() + static_cast<std::ptrdiff_t>(length));
    const std::string label = "length " + std::to_string(length);
    const std::string expected =
        length <= 31
            ? "Unsupported file format version. Please try downloading the latest version of Morvex"
        : length < header ? "Stream read error"
        : length < header + 64
            ? "The file is damaged: too short for its own fields"
            : "HMAC mismatch. The password is probably wrong or the file is corrupt.";
    EXPECT_EQ(DecryptFailing(file, "pw", label).Message, expected) << label;
  }
  // The old sub-formats have no HMAC: a cut container fails in one of their own checks.
  for (TMv4FormatVersion v : {fvOrsolanExample, fvMv40, fvMv41Beta, fvMv41FinalCancelled}) {
    const TBytes file = Container(Uncompressed(v), PlainText(20));
    for (std::size_t length = 0; length < file.size(); ++length) {
      const TBytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
      DecryptFailing(cut, "pw",
                     "sub-format " + std::to_string(v) + " length " + std::to_string(length));
    }
  }
}

}  // namespace
