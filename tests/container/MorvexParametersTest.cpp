/*
 * Checks the default parameters of the container sub-formats and the validation that accepts or
 * refuses a changed block. Validation raises at the first broken rule, so the order of the rules
 * is tested too: many rows break two rules and expect the message of the earlier one. The tests
 * start from defaults that must themselves be valid, alter a few fields and compare the raised
 * text. Classes that may not be linked in are looked up by name and passed over when absent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "container/MorvexParameters.h"
#include "dec/cipher/algorithms/Rijndael.h"
#include "dec/hash/DECHash.h"
#include "dec/hash/algorithms/HashSHA3.h"
#include "support/Raised.h"

namespace {

// Turns the outcome into text: the message of the exception, or an empty string when validation
// raises nothing. Accepted and refused blocks can then share one table column.
std::string ValidationMessage(const TMV4Parameters& p) {
  return Raised([&] { Morvex4X_ValidateParameterBlock(p); }).Message;
}

TEST(MorvexParameters, DefaultsOfEverySubFormat) {
  const TGUID zip = StringToGUID("{23170F69-40C1-278A-1000-000110010000}");
  const TGUID sevenZip = StringToGUID("{23170F69-40C1-278A-1000-000110070000}");
  const struct {
    TMv4FormatVersion V;
    TYesNoAuto Zlib;
    std::int32_t IVSize, SeedSize;
    TDECHashClass Hash;
    // An all-zero TGUID{} means that no archive format is set, which only fvOrsolanExample has as
    // its default.
    TGUID Archive;
    TMv4FileNamePolicy Name;
  } cases[] = {
      {fvOrsolanExample, TYesNoAuto::No, 0, 16, &THash_SHA1::ClassDesc, TGUID{}, fpExpose},
      {fvMv40, TYesNoAuto::No, 0, 16, &THash_SHA512::ClassDesc, zip, fpExpose},
      {fvMv41Beta, TYesNoAuto::Yes, 0, 32, &THash_SHA512::ClassDesc, zip, fpExpose},
      {fvMv41FinalCancelled, TYesNoAuto::Yes, 0, 32, &THash_SHA512::ClassDesc, zip,
       fpEncryptWithUserKey},
      {fvMv50, TYesNoAuto::Auto, 16, 32, &THash_SHA3_512::ClassDesc, sevenZip, fpHide},
      {fvMv51, TYesNoAuto::Auto, 16, 32, &THash_SHA3_512::ClassDesc, sevenZip, fpHide},
  };
  for (const auto& c : cases) {
    const TMV4Parameters p = Morvex4X_GetDefaultParameters(c.V);
    // Adds the sub-format number to a failure message, as the checks below do not name their row.
    SCOPED_TRACE(static_cast<int>(c.V));
    EXPECT_EQ(p.Mv4FormatVersion, c.V);
    EXPECT_EQ(p.ShouldBeZLibCompressed, c.Zlib);
    EXPECT_EQ(p.KDF, kvKdfx);
    EXPECT_EQ(p.PBKDF_Iterations, 0);
    EXPECT_EQ(p.IVSizeInBytes, c.IVSize);
    EXPECT_EQ(p.IVFillByte, 0xFF);
    EXPECT_EQ(p.SeedSize, c.SeedSize);
    // This compares descriptor addresses, so another class with the same digest size would not
    // pass.
    EXPECT_EQ(p.HashClass, c.Hash);
    EXPECT_EQ(p.CipherClass, &TCipher_AES::ClassDesc);
    EXPECT_EQ(p.CipherMode, cmCTSx);
    EXPECT_EQ(p.PaddingMode, pmNone);
    EXPECT_EQ(p.GCMAuthTagSizeInBytes, 0);
    EXPECT_EQ(p.SevenZipAlgo, c.Archive);
    EXPECT_EQ(p.ContainFileOrigName, c.Name);
    EXPECT_FALSE(p.ContainFileOrigSize);
    EXPECT_FALSE(p.ContainFileOrigDate);
    // The rule tests below rely on this: they change a few fields and put the outcome down to that
    // change alone.
    EXPECT_EQ(ValidationMessage(p), "");
  }
}

// Each case changes the defaults of one sub-format; the expected message is the first
// broken rule, so cases that break several rules show the order.
TEST(MorvexParameters, ValidationRulesInTheirOrder) {
  using Change = std::function<void(TMV4Parameters&)>;
  // Refused by fvMv50 but accepted by fvMv51, which shows that the newer sub-format takes more
  // than 7z.
  const TGUID gzip = StringToGUID("{23170F69-40C1-278A-1000-000110EF0000}");
  // Differs from gzip in one byte, FF instead of EF, and is refused even by fvMv51.
  const TGUID unknown = StringToGUID("{23170F69-40C1-278A-1000-000110FF0000}");
  const struct {
    TMv4FormatVersion V;
    // Edits a block of defaults in place, through the reference.
    Change Apply;
    // An empty string means that the changed block must be accepted.
    const char* Message;
  } cases[] = {
      // 1 to 5: sub-format 1 fixes its algorithms.
      {fvMv40, [](auto& p) { p.HashClass = &THash_SHA256::ClassDesc; },
       "Hash not accepted in MV40 version"},
      {fvMv40,
       [](auto& p) {
         // The hash is checked before the cipher, so only its message appears. Further down
         // TCipher_Rijndael is accepted although the default is TCipher_AES, so the cipher rule is
         // not a plain comparison with the default class.
         p.HashClass = &THash_SHA256::ClassDesc;
         p.CipherClass = &TCipher_AES256::ClassDesc;
       },
       "Hash not accepted in MV40 version"},
      {fvMv40, [](auto& p) { p.CipherClass = &TCipher_AES256::ClassDesc; },
       "Cipher not accepted in MV40 version"},
      {fvMv40, [](auto& p) { p.CipherClass = &TCipher_Rijndael::ClassDesc; }, ""},
      {fvMv40,
       [](auto& p) {
         // The KDF is reported before the seed size. 32 is the default seed size from fvMv41Beta
         // on, but fvMv40 accepts only its own 16.
         p.KDF = kvKdf2;
         p.SeedSize = 32;
       },
       "KDF version not accepted in MV40 version"},
      {fvMv40,
       [](auto& p) {
         // The KDF keeps its default, so the check gets as far as the seed size, which comes
         // before the cipher mode.
         p.SeedSize = 32;
         p.CipherMode = cmCBCx;
       },
       "Seed size not accepted in MV40 version"},
      {fvMv40,
       [](auto& p) {
         // The mode is the last of the fixed algorithms and still comes before the compression
         // rule.
         p.CipherMode = cmCBCx;
         p.ShouldBeZLibCompressed = TYesNoAuto::Yes;
       },
       "CiperMode not accepted in MV40 version"},
      // 6: compression needs sub-format 2.
      {fvMv40, [](auto& p) { p.ShouldBeZLibCompressed = TYesNoAuto::Auto; },
       "ZLib requires MV41beta+ version"},
      {fvOrsolanExample,
       [](auto& p) {
         // Compression is refused before the fill byte is looked at. The default fill byte is
         // 0xFF, so 0 counts as an individual one.
         p.ShouldBeZLibCompressed = TYesNoAuto::Yes;
         p.IVFillByte = 0;
       },
       "ZLib requires MV41beta+ version"},
      // 7 to 9 and the padding and GCM rules of the old layouts.
      {fvMv41Beta,
       [](auto& p) {
         // The fill byte comes before the IV size, whose default in this sub-format is 0.
         p.IVFillByte = 0;
         p.IVSizeInBytes = 16;
       },
       "Indiv IvFillByte only accepted format version 4+"},
      {fvMv41Beta,
       [](auto& p) {
         // With the fill byte left at 0xFF the IV size is reached, and it comes before the KDF.
         p.IVSizeInBytes = 16;
         p.KDF = kvKdf1;
       },
       "Indiv IV only accepted format version 4+"},
      {fvMv41FinalCancelled,
       [](auto& p) {
         p.KDF = kvKdf1;
         p.PaddingMode = pmPKCS7;
       },
       "Indiv KDF only accepted format version 4+"},
      {fvOrsolanExample,
       [](auto& p) {
         // GCM without a tag length would break later rules as well; padding is still reported
         // first.
         p.PaddingMode = pmPKCS7;
         p.CipherMode = cmGCM;
       },
       "Indiv padding only accepted format version 4+"},
      {fvMv41Beta,
       [](auto& p) {
         // A 16-byte tag suits GCM in fvMv51, so here the format alone is refused. The next row
         // leaves the tag at 0 and gets the same message, so the format rule comes before the
         // missing-tag rule.
         p.CipherMode = cmGCM;
         p.GCMAuthTagSizeInBytes = 16;
       },
       "GCM only accepted format version 4+"},
      {fvMv41Beta, [](auto& p) { p.CipherMode = cmGCM; }, "GCM only accepted format version 4+"},
      {fvMv51, [](auto& p) { p.PaddingMode = pmISO7816; }, ""},
      // 10 to 13: the tag length.
      {fvMv51, [](auto& p) { p.GCMAuthTagSizeInBytes = 16; },
       "GCM Auth Tag only allowed for cipher mode GCM"},
      {fvMv51, [](auto& p) { p.CipherMode = cmGCM; }, "GCM Auth Tag required for cipher mode GCM"},
      {fvMv51,
       [](auto& p) {
         // 3 bytes are 24 bits, one byte below the minimum; the next row shows that 4 bytes are
         // accepted.
         p.CipherMode = cmGCM;
         p.GCMAuthTagSizeInBytes = 3;
       },
       "GCM Auth Tag too small (choose at least 32 bits = 4 bytes)"},
      {fvMv51,
       [](auto& p) {
         p.CipherMode = cmGCM;
         p.GCMAuthTagSizeInBytes = 4;
       },
       ""},
      {fvMv51,
       [](auto& p) {
         p.CipherMode = cmGCM;
         p.GCMAuthTagSizeInBytes = 16;
       },
       ""},
      {fvMv51,
       [](auto& p) {
         // 17 bytes are 136 bits, one byte above the maximum; the row before shows that 16 are
         // accepted.
         p.CipherMode = cmGCM;
         p.GCMAuthTagSizeInBytes = 17;
       },
       "GCM Auth Tag too large (max 128 bits = 16 bytes)"},
      // 14, 15: iterations only for PBKDF2.
      {fvMv51,
       [](auto& p) {
         // The default KDF is kvKdfx, so a count other than 0 is refused, and this comes before
         // the file name policy.
         p.PBKDF_Iterations = 1000;
         p.ContainFileOrigName = fpEncryptWithUserKey;
       },
       "PBKDF Iterations must be =0"},
      {fvMv51, [](auto& p) { p.KDF = kvPbkdf2; }, "PBKDF Iterations must be >0"},
      {fvMv51,
       [](auto& p) {
         // Both fields must change together: kvPbkdf2 with the default count of 0 is refused in
         // the row above.
         p.KDF = kvPbkdf2;
         p.PBKDF_Iterations = 10000;
       },
       ""},
      {fvMv51, [](auto& p) { p.KDF = kvUnknown; }, ""},  // the writer refuses it
      // 16 to 19: the metadata policies.
      {fvMv51, [](auto& p) { p.ContainFileOrigName = fpEncryptWithUserKey; },
       "Encrypted Filename only accepted in MV41Final version"},
      {fvMv41Beta,
       [](auto& p) {
         // The name policy comes before the size flag, which this sub-format refuses too.
         p.ContainFileOrigName = fpHide;
         p.ContainFileOrigSize = true;
       },
       "Orig File Name can only be hidden in format version 4"},
      {fvMv41FinalCancelled,
       [](auto& p) {
         // This sub-format encrypts the name by default, so the name rules pass and the size is
         // reported before the date.
         p.ContainFileOrigSize = true;
         p.ContainFileOrigDate = true;
       },
       "Orig FileSize only available in format version 4"},
      {fvMv40, [](auto& p) { p.ContainFileOrigDate = true; },
       "Orig FileDate only available in format version 4"},
      // 20 to 23: the archive formats of packed folders.
      {fvOrsolanExample, [](auto& p) { p.SevenZipAlgo = ArchiveFormatZip(); },
       "For this format version, the 7z compression algorithm must be NULL"},
      {fvMv41Beta, [](auto& p) { p.SevenZipAlgo = ArchiveFormat7z(); },
       "For this format version, the 7z compression algorithm must be ZIP"},
      {fvMv41Beta, [](auto& p) { p.SevenZipAlgo = TGUID{}; }, ""},
      {fvMv50, [gzip](auto& p) { p.SevenZipAlgo = gzip; },
       "For this format version, the 7z compression algorithm must be 7ZIP"},
      {fvMv51, [gzip](auto& p) { p.SevenZipAlgo = gzip; }, ""},
      {fvMv51, [unknown](auto& p) { p.SevenZipAlgo = unknown; },
       "The 7z compression algorithm is either unknown or packing is not implemented"},
      // Classes no container can use, checked last.
      {fvMv51,
       [unknown](auto& p) {
         // The missing hash is reported only after the archive rule, so the class checks come
         // last.
         p.SevenZipAlgo = unknown;
         p.HashClass = nullptr;
       },
       "The 7z compression algorithm is either unknown or packing is not implemented"},
      {fvMv51, [](auto& p) { p.HashClass = nullptr; }, "Hash not accepted: no hash class given"},
      {fvMv51, [](auto& p) { p.CipherClass = nullptr; },
       "Cipher not accepted: no cipher class given"},
  };
  for (const auto& c : cases) {
    // Built anew for each row, so that one change cannot leak into the next.
    TMV4Parameters p = Morvex4X_GetDefaultParameters(c.V);
    c.Apply(p);
    EXPECT_EQ(ValidationMessage(p), c.Message) << static_cast<int>(c.V) << " " << c.Message;
  }
}

TEST(MorvexParameters, HashesAndCiphersThatCannotServeAContainer) {
  TMV4Parameters p = Morvex4X_GetDefaultParameters(fvMv51);
  const struct {
    const char* Name;
    const char* Message;
  } cases[] = {
      {"THash_Shake128", "Hash not accepted: it has no fixed digest size"},
      {"THash_Shake256", "Hash not accepted: it has no fixed digest size"},
      {"THash_BCrypt", "Hash not accepted: password hashes cannot derive keys"},
      {"TCipher_HlxMorvex20",
       "Cipher not accepted: legacy ciphers are only used by the legacy formats"},
      {"TCipher_HlxMorvex32",
       "Cipher not accepted: legacy ciphers are only used by the legacy formats"},
  };
  int checked = 0;
  for (const auto& c : cases) {
    TMV4Parameters q = p;
    // A hash that fvMv51 accepts, so a cipher row can fail only through its cipher. Hash rows
    // overwrite it below.
    q.HashClass = &THash_SHA512::ClassDesc;
    const TDECClass cls = FindKnownClass(c.Name);
    if (cls == nullptr) continue;  // its family is not linked into this build yet
    // Family decides which downcast is valid; casting a hash descriptor to the cipher type would
    // be undefined behaviour.
    if (cls->Family == TDECFamily::Hash)
      q.HashClass = static_cast<TDECHashClass>(cls);
    else
      q.CipherClass = static_cast<TDECCipherClass>(cls);
    EXPECT_EQ(ValidationMessage(q), c.Message) << c.Name;
    // An earlier rule still comes first.
    q.PBKDF_Iterations = 1;
    // The KDF is still kvKdfx, so a count of 1 breaks the iteration rule, which must win over the
    // unusable class.
    EXPECT_EQ(ValidationMessage(q), "PBKDF Iterations must be =0") << c.Name;
    ++checked;
  }
  // If no class was found, the test is reported as skipped, not as passed without a single check.
  if (checked == 0) GTEST_SKIP() << "SHAKE, bcrypt and the legacy ciphers are not linked yet";
}

}  // namespace
