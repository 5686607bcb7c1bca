// Containers written by the writer and read back by the reader, over a generated table of
// parameter blocks: every sub-format; in sub-format 5 every registered cipher and hash,
// every mode and padding, the GCM tag lengths, every key derivation, compression, the
// metadata policies and vector and seed sizes; with empty, tiny, block-sized and
// multi-chunk inputs. Each row also checks what the reader reports about the container.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerTestUtil.h"
#include "container/MorvexDecoder.h"
#include "container/MorvexEncodeFile.h"
#include "container/MorvexIdentity.h"
#include "container/MorvexKeys.h"
#include "dec/cipher/DECCipherFormats.h"
#include "dec/hash/DECHashAuthentication.h"
#include "dec/hash/DECHashBase.h"

namespace {

constexpr std::size_t kMultiChunk = 20000;  // more than two chunks of the stream layer

// Empty, tiny, one block and a few blocks with a rest; without padding cmECBx takes whole
// blocks only.
std::vector<std::size_t> SizesFor(const TMV4Parameters& p, bool multiChunk = false) {
  const auto bs = static_cast<std::size_t>(p.CipherClass->Context().BlockSize);
  const bool wholeBlocks = p.CipherMode == cmECBx && p.PaddingMode == pmNone;
  std::vector<std::size_t> sizes = {0, wholeBlocks ? 2 * bs : 1, bs,
                                    3 * bs + (wholeBlocks ? 0 : 1)};
  if (multiChunk) sizes.push_back(kMultiChunk / bs * bs);
  return sizes;
}

std::vector<TDECCipherClass> ContainerCiphers() {
  static const TDECClass legacyBase = FindKnownClass("TCipher_HlxMorvexOldCipher");
  std::vector<TDECCipherClass> ciphers;
  for (const auto& [identity, cls] : TDECCipher::ClassList().Entries())
    if (legacyBase == nullptr || !cls->InheritsFrom(legacyBase))
      ciphers.push_back(static_cast<TDECCipherClass>(cls));
  return ciphers;
}

std::vector<TDECHashClass> ContainerHashes() {
  std::vector<TDECHashClass> hashes;
  for (const auto& [identity, cls] : TDECHash::ClassList().Entries()) {
    const auto* hash = static_cast<TDECHashClass>(cls);
    if (!HashIsPasswordHash(hash) && HashDigestSize(hash) > 0) hashes.push_back(hash);
  }
  return hashes;
}

// The algorithm tables go without compression (it has a table of its own); cmECBx without
// padding takes whole blocks only, which compression would not keep anyway.
TMV4Parameters Uncompressed() {
  TMV4Parameters p = Defaults();
  p.ShouldBeZLibCompressed = TYesNoAuto::No;
  return p;
}

TMV4Parameters WithMode(TMV4Parameters p, TCipherMode mode, TPaddingMode padding) {
  p.CipherMode = mode;
  p.PaddingMode = padding;
  p.GCMAuthTagSizeInBytes = mode == cmGCM ? 16 : 0;
  return p;
}

// The block with Cipher, within what a container of sub-format 4 or 5 can hold: a vector no
// longer than the cipher's buffer, and, for a cipher whose MAC is not one block long (the
// stream ciphers), no cipher MAC at all (cmECBx).
TMV4Parameters WithCipher(TMV4Parameters p, TDECCipherClass cipher) {
  const TCipherContext context = cipher->Context();
  p.CipherClass = cipher;
  p.IVSizeInBytes = std::min(p.IVSizeInBytes, context.BufferSize);
  if (context.BufferSize != context.BlockSize) p = WithMode(p, cmECBx, p.PaddingMode);
  return p;
}

// What the reader reconstructs of the fields a container really stores.
void ExpectStoredParameters(const std::optional<TMV4FileInfo>& info, const TMV4Parameters& p,
                            const std::string& label) {
  if (!info) return;
  const TMV4Parameters& r = info->Parameters;
  EXPECT_EQ(r.Mv4FormatVersion, p.Mv4FormatVersion) << label;
  EXPECT_EQ(r.CipherClass,
            p.Mv4FormatVersion < fvMv50 ? MV_DEC_LegacyCipherVariant(p.CipherClass) : p.CipherClass)
      << label;
  EXPECT_EQ(r.HashClass, p.HashClass) << label;
  EXPECT_EQ(r.CipherMode, p.CipherMode) << label;
  EXPECT_EQ(r.PaddingMode, p.PaddingMode) << label;
  EXPECT_EQ(r.KDF, p.KDF) << label;
  EXPECT_EQ(r.PBKDF_Iterations, p.PBKDF_Iterations) << label;
  EXPECT_EQ(r.IVSizeInBytes, p.IVSizeInBytes) << label;
  EXPECT_EQ(r.IVFillByte, p.IVFillByte) << label;
  EXPECT_EQ(r.SeedSize, p.SeedSize) << label;
  EXPECT_EQ(r.GCMAuthTagSizeInBytes, p.GCMAuthTagSizeInBytes) << label;
}

TEST(ContainerRoundTrip, EverySubFormatWithItsDefaults) {
  const TTempFolder folder;
  for (int v = fvOrsolanExample; v <= fvMv51; ++v) {
    const TMV4Parameters p = Defaults(static_cast<TMv4FormatVersion>(v));
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17}, kMultiChunk}) {
      const std::string label = "sub-format " + std::to_string(v) + ", " + std::to_string(size);
      const std::optional<TMV4FileInfo> result = ExpectRoundTrip(folder, p, PlainText(size), label);
      ExpectStoredParameters(result, p, label);
      if (!result) continue;
      const TMV4FileInfo& info = *result;
      // Sub-formats 2 and 3 always compress, 4 and 5 decide by the entropy: text is low.
      EXPECT_EQ(info.IsZLibCompressed, p.ShouldBeZLibCompressed != TYesNoAuto::No) << label;
      EXPECT_EQ(info.OrigFileName, v == fvOrsolanExample || v >= fvMv50 ? "" : "plain.bin")
          << label;
      EXPECT_EQ(info.Parameters.ContainFileOrigName, p.ContainFileOrigName) << label;
    }
  }
}

TEST(ContainerRoundTrip, OldSubFormatsWithEveryCipherTheyCanName) {
  const TTempFolder folder;
  for (TDECCipherClass cipher : ContainerCiphers()) {
    if (MV_DEC_Identity(FormatIdentityBase[fvMv41Beta], cipher->Name, true) < 0) continue;
    for (TMv4FormatVersion v : {fvOrsolanExample, fvMv41Beta, fvMv41FinalCancelled}) {
      TMV4Parameters p = Defaults(v);
      p.CipherClass = cipher;
      const std::string label = std::string(cipher->Name) + " in " + std::to_string(v);
      ExpectStoredParameters(ExpectRoundTrip(folder, p, PlainBytes(37), label), p, label);
    }
  }
}

TEST(ContainerRoundTrip, EveryCipher) {
  const TTempFolder folder;
  for (TDECCipherClass cipher : ContainerCiphers()) {
    const TMV4Parameters p = WithCipher(Uncompressed(), cipher);
    for (std::size_t size : SizesFor(p)) {
      const std::string label = std::string(cipher->Name) + ", " + std::to_string(size);
      ExpectStoredParameters(ExpectRoundTrip(folder, p, PlainBytes(size), label), p, label);
    }
  }
}

TEST(ContainerRoundTrip, EveryHash) {
  const TTempFolder folder;
  for (TDECHashClass hash : ContainerHashes()) {
    TMV4Parameters p = Uncompressed();
    p.HashClass = hash;
    for (std::size_t size : {std::size_t{0}, std::size_t{33}}) {
      const std::string label = std::string(hash->Name) + ", " + std::to_string(size);
      ExpectStoredParameters(ExpectRoundTrip(folder, p, PlainBytes(size), label), p, label);
    }
  }
}

// Every mode with every padding, for a 16-byte and an 8-byte block cipher; GCM only where the
// block is 16 bytes, PKCS#5 only where it is 8.
TEST(ContainerRoundTrip, EveryModeAndPadding) {
  const TTempFolder folder;
  for (const char* cipherName : {"TCipher_AES", "TCipher_Blowfish"}) {
    const TDECCipherClass cipher = CipherNamed(cipherName);
    const std::int32_t blockSize = cipher->Context().BlockSize;
    for (int mode = cmCTSx; mode <= cmGCM; ++mode) {
      if (mode == cmGCM && blockSize != 16) continue;
      for (int padding = pmNone; padding <= pmISO7816; ++padding) {
        if (padding == pmPKCS5 && blockSize != 8) continue;
        const TMV4Parameters p =
            WithMode(WithCipher(Uncompressed(), cipher), static_cast<TCipherMode>(mode),
                     static_cast<TPaddingMode>(padding));
        for (std::size_t size : SizesFor(p, true)) {
          const std::string label = std::string(cipherName) + " " + CipherModeName(p.CipherMode) +
                                    " " + PaddingModeName(p.PaddingMode) + ", " +
                                    std::to_string(size);
          ExpectStoredParameters(ExpectRoundTrip(folder, p, PlainBytes(size), label), p, label);
        }
      }
    }
  }
}

TEST(ContainerRoundTrip, GcmTagLengths) {
  const TTempFolder folder;
  for (std::uint8_t tag : {4, 8, 12, 13, 16}) {
    TMV4Parameters p = Defaults();
    p.CipherMode = cmGCM;
    p.GCMAuthTagSizeInBytes = tag;
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, kMultiChunk}) {
      const std::string label = "tag " + std::to_string(tag) + ", " + std::to_string(size);
      ExpectStoredParameters(ExpectRoundTrip(folder, p, PlainBytes(size), label), p, label);
    }
  }
}

TEST(ContainerRoundTrip, EveryKeyDerivation) {
  const TTempFolder folder;
  const struct {
    TKdfVersion Kdf;
    std::int32_t Iterations;
  } cases[] = {{kvKdf1, 0}, {kvKdf2, 0}, {kvKdf3, 0}, {kvKdfx, 0}, {kvPbkdf2, 1}, {kvPbkdf2, 1000}};
  for (const auto& c : cases) {
    for (TMv4FormatVersion v : {fvMv50, fvMv51}) {
      TMV4Parameters p = Defaults(v);
      p.KDF = c.Kdf;
      p.PBKDF_Iterations = c.Iterations;
      const std::string label = "KDF " + std::to_string(c.Kdf) + " x" +
                                std::to_string(c.Iterations) + " in " + std::to_string(v);
      ExpectStoredParameters(ExpectRoundTrip(folder, p, PlainBytes(40), label), p, label);
    }
  }
}

// A derivation long enough to wait for shows itself, once, in both directions; a short one
// stays silent. PBKDF2 is replaced by a fast stand-in: only the reports are looked at.
TEST(ContainerRoundTrip, LongKeyDerivationsReportProgress) {
  Morvex4X_ReplacePbkdf2(
      [](TDECHashClass hash, TByteView data, TByteView seed, std::int32_t, std::int32_t keySize) {
        return TDECHashAuthentication::PBKDF2(hash, data, seed, 1, keySize);
      });
  const TTempFolder folder;
  const std::string plain = folder.WriteFile("plain", "derived");
  for (const std::int32_t iterations : {100000, 100001, 0x7FFFFFFF}) {
    std::vector<std::pair<std::int64_t, TMvProgressState>> reports;
    const TMvProgressEvent progress = [&](std::int64_t size, std::int64_t pos,
                                          const std::string& task, TMvProgressState state) {
      if (task != "Derive key") return;
      EXPECT_EQ(size, iterations);
      reports.emplace_back(pos, state);
    };
    TMV4Parameters p = Defaults();
    p.KDF = kvPbkdf2;
    p.PBKDF_Iterations = iterations;
    ::setenv("MORVEX_MAX_ITERATIONS", "2147483647", 1);
    Morvex4X_EncodeFile(plain, folder.File("c.mvx"), "pw", p, progress);
    std::string out = folder.File("out");
    Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pw", progress);
    const std::vector<std::pair<std::int64_t, TMvProgressState>> once = {
        {0, TMvProgressState::Started},
        {iterations, TMvProgressState::Processing},
        {iterations, TMvProgressState::Finished}};
    std::vector<std::pair<std::int64_t, TMvProgressState>> expected;
    if (iterations > 100000) {
      expected = once;
      expected.insert(expected.end(), once.begin(), once.end());
    }
    EXPECT_EQ(reports, expected) << iterations;
  }
  ::unsetenv("MORVEX_MAX_ITERATIONS");
  Morvex4X_ReplacePbkdf2(nullptr);
}

TEST(ContainerRoundTrip, CompressionYesNoAuto) {
  const TTempFolder folder;
  // Auto compresses below 7.5 bits of entropy per byte: text, and random data too short to
  // show its entropy.
  const struct {
    TYesNoAuto Choice;
    bool Text;
    std::size_t Size;
    bool Compressed;
  } cases[] = {
      {TYesNoAuto::Yes, false, 1, true},          {TYesNoAuto::Yes, false, kMultiChunk, true},
      {TYesNoAuto::Yes, true, 300, true},         {TYesNoAuto::No, true, 1, false},
      {TYesNoAuto::No, true, kMultiChunk, false}, {TYesNoAuto::No, false, 300, false},
      {TYesNoAuto::Auto, true, 1, true},          {TYesNoAuto::Auto, true, kMultiChunk, true},
      {TYesNoAuto::Auto, false, 300, true},       {TYesNoAuto::Auto, false, kMultiChunk, false}};
  for (const auto& c : cases) {
    TMV4Parameters p = Defaults();
    p.ShouldBeZLibCompressed = c.Choice;
    const std::string label = "compression " + std::to_string(static_cast<int>(c.Choice)) +
                              (c.Text ? " text " : " random ") + std::to_string(c.Size);
    const std::optional<TMV4FileInfo> info =
        ExpectRoundTrip(folder, p, c.Text ? PlainText(c.Size) : PlainBytes(c.Size), label);
    if (!info) continue;
    EXPECT_EQ(info->IsZLibCompressed, c.Compressed) << label;
    EXPECT_FALSE(info->IsCompressedFolder) << label;
  }
}

TEST(ContainerRoundTrip, NameSizeAndDatePolicies) {
  const TTempFolder folder;
  for (TMv4FileNamePolicy name : {fpExpose, fpHide}) {
    for (bool size : {false, true}) {
      for (bool date : {false, true}) {
        TMV4Parameters p = Defaults();
        p.ContainFileOrigName = name;
        p.ContainFileOrigSize = size;
        p.ContainFileOrigDate = date;
        const std::string label = "name " + std::to_string(name) + " size " + std::to_string(size) +
                                  " date " + std::to_string(date);
        const std::string plainName = "r\xC3\xA9sum\xC3\xA9 2024.txt";
        const std::optional<TMV4FileInfo> result =
            ExpectRoundTrip(folder, p, PlainBytes(123), label, plainName);
        if (!result) continue;
        const TMV4FileInfo& info = *result;
        EXPECT_EQ(info.OrigFileName, name == fpExpose ? plainName : "") << label;
        EXPECT_EQ(info.Parameters.ContainFileOrigName, name) << label;
        EXPECT_EQ(info.OrigFileSize, size ? 123 : -1) << label;
        EXPECT_TRUE(info.Parameters.ContainFileOrigSize) << label;
        EXPECT_TRUE(info.Parameters.ContainFileOrigDate) << label;
        EXPECT_EQ(info.OrigFileDate, date ? kPlainFileTime : -1) << label;
      }
    }
  }
}

TEST(ContainerRoundTrip, VectorFillerAndSeedSizes) {
  const TTempFolder folder;
  const struct {
    std::int32_t IV;
    std::uint8_t Filler;
    std::int32_t Seed;
  } cases[] = {{0, 0xFF, 32}, {0, 0x00, 32}, {8, 0x5A, 32},
               {16, 0xFF, 0}, {16, 0xFF, 1}, {16, 0xFF, 255}};
  for (const auto& c : cases) {
    TMV4Parameters p = Defaults();
    p.IVSizeInBytes = c.IV;
    p.IVFillByte = c.Filler;
    p.SeedSize = c.Seed;
    const std::string label = "IV " + std::to_string(c.IV) + " filler " + std::to_string(c.Filler) +
                              " seed " + std::to_string(c.Seed);
    ExpectStoredParameters(ExpectRoundTrip(folder, p, PlainBytes(50), label), p, label);
  }
}

}  // namespace
