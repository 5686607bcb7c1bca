// The file-information report: its fixed lines for containers of the writer, and the lines
// that depend on the record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ContainerTestUtil.h"
#include "container/MorvexDecoder.h"
#include "container/MorvexFileInfoReport.h"
#include "util/MorvexFileAnalysis.h"

namespace {

// The report of the container the writer makes from Plain with P.
std::vector<std::string> Report(const TMV4Parameters& p, TByteView plain,
                                const std::string& name = "plain.txt") {
  // Writes the container, reads it back as a record and prints that into a vector that already
  // holds one line. That first line is checked and then removed, so indices in the result count
  // from the report's own first line.
  const TTempFolder folder;
  MakeContainer(folder.Path(), name, plain, "pw", p);
  std::vector<std::string> lines = {"kept"};
  // The empty output name and empty password mean that the report shows what can be told without
  // the user's key. A name encrypted under that key is therefore reported as unknown.
  Morvex4X_PrintFileInfo(Morvex4X_DecodeFile(folder.File(name + ".mvx"), "", {}), lines);
  EXPECT_EQ(lines.front(), "kept");  // appended, not replaced
  lines.erase(lines.begin());
  return lines;
}

// The full report for Defaults(), where nothing but the compression line depends on the content.
// Its order also explains the indices used below: 4 is the name, 5 the size, 6 the time, 7 the
// encrypted name, 9 the hash and 21 the integrity method.
std::vector<std::string> DefaultReport(const char* compressed) {
  return {"File Format: Morvex 4.x/5.x Encrypted File",
          "Sub-Format: Morvex 5.1",
          "Is compressed folder: No",
          std::string("Data additionally ZLib-compressed: ") + compressed,
          "Original filename: unknown",
          "Original filesize: unknown",
          "Original datetime: unknown",
          "Password Encrypted File Name: not available",
          "Key Derivation Algorithm: KDFx",
          "Hashing Algorithm: SHA3_512",
          "Hash Digest Size: 64",
          "Hash Block Size: 72",
          "Hash Seed Size: 32",
          "Encryption Algorithm: AES",
          "Cipher Key Size: 32",
          "Cipher Block Size: 16",
          "Cipher Buffer Size: 16",
          "Cipher IV Size: 16",
          "Cipher IV Fill Byte: 0xFF",
          "Cipher Mode: CTSx = double CBC, with CFS8 padding of truncated final block",
          "Cipher Padding Mode: None",
          "Message Authentication: Encrypt-then-HMAC"};
}

// The default leaves compression to the entropy test, so the two inputs pin both outcomes:
// repetitive text is compressed, while 20000 random bytes come close to 8 bits of entropy per byte
// and are stored as they are.
TEST(FileInfoReport, DefaultContainerGivesTheTwentyTwoLines) {
  EXPECT_EQ(Report(Defaults(), PlainText(1000)), DefaultReport("Yes"));
  EXPECT_EQ(Report(Defaults(), PlainBytes(20000)), DefaultReport("No"));
}

// Local time is set to UTC before anything is formatted, because the expected time strings below
// hold in that zone only. The setting stays in force for the rest of the process.
TEST(FileInfoReport, MetadataLines) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  TMV4Parameters p = Defaults();
  p.ContainFileOrigName = fpExpose;
  p.ContainFileOrigSize = true;
  p.ContainFileOrigDate = true;
  const std::vector<std::string> lines = Report(p, PlainBytes(3000), "Report 2024.pdf");
  EXPECT_EQ(lines[4], "Original filename: Report 2024.pdf");
  // The line is compared with FormatByteSize and the formatter is pinned separately: 3000 / 1024 =
  // 2.9297, shown as 2.93 KiB.
  EXPECT_EQ(lines[5], "Original filesize: " + FormatByteSize(3000));
  EXPECT_EQ(FormatByteSize(3000), "2.93 KiB");
  // Just the century is compared here, since this test does not set the plaintext file's time
  // itself. The exact format is checked with fixed values in the next two lines.
  EXPECT_TRUE(lines[6].starts_with("Original datetime: 20")) << lines[6];
  EXPECT_EQ(FormatContainerTime(1700000000), "2023-11-14 22:13:20");
  // Times before 1970 must work too: 1000 seconds are 16 minutes 40 seconds, which counted back
  // from midnight gives 23:43:20 on the day before.
  EXPECT_EQ(FormatContainerTime(-1000), "1969-12-31 23:43:20");
}

// PBKDF2 adds its iterations line after the key derivation line, and GCM adds the tag line before
// the last one, so this report has 24 lines instead of 22. The whole list is compared because
// every index behind an added line shifts.
TEST(FileInfoReport, LinesOfTheOtherChoices) {
  TMV4Parameters p = Defaults();
  p.KDF = kvPbkdf2;
  p.PBKDF_Iterations = 2500;
  p.CipherMode = cmGCM;
  // GCM is refused without a tag size, and the default sets none. The size is given in bytes here
  // but reported in bits: 12 * 8 = 96.
  p.GCMAuthTagSizeInBytes = 12;
  p.PaddingMode = pmPKCS7;
  p.HashClass = HashNamed("THash_Whirlpool1");
  p.CipherClass = CipherNamed("TCipher_Twofish");
  // Even random data counts as compressible when it is this short: 50 bytes hold at most 50
  // different values, so their entropy cannot exceed log2(50), about 5.6 bits per byte. Hence the
  // "Yes" in the compression line.
  const std::vector<std::string> lines = Report(p, PlainBytes(50));
  const std::vector<std::string> expected = {"File Format: Morvex 4.x/5.x Encrypted File",
                                             "Sub-Format: Morvex 5.1",
                                             "Is compressed folder: No",
                                             "Data additionally ZLib-compressed: Yes",
                                             "Original filename: unknown",
                                             "Original filesize: unknown",
                                             "Original datetime: unknown",
                                             "Password Encrypted File Name: not available",
                                             "Key Derivation Algorithm: PBKDF2",
                                             "PBKDF Iterations: 2500",
                                             "Hashing Algorithm: Whirlpool1",
                                             "Hash Digest Size: 64",
                                             "Hash Block Size: 64",
                                             "Hash Seed Size: 32",
                                             "Encryption Algorithm: Twofish",
                                             "Cipher Key Size: 32",
                                             "Cipher Block Size: 16",
                                             "Cipher Buffer Size: 16",
                                             "Cipher IV Size: 16",
                                             "Cipher IV Fill Byte: 0xFF",
                                             "Cipher Mode: GCM = Galois Counter Mode",
                                             "Cipher Padding Mode: PKCS#7",
                                             "GCM Auth Tag Size: 96 bits",
                                             "Message Authentication: Encrypt-then-HMAC"};
  EXPECT_EQ(lines, expected);
}

// Each sub-format with its own defaults. Sub-formats 1 and 2 show the name by default, sub-format
// 3 encrypts it with the user's key, and sub-format 5.0 leaves it out, so just the first two give
// a name without the password.
TEST(FileInfoReport, OldSubFormats) {
  const struct {
    TMv4FormatVersion V;
    const char* SubFormat;
    const char* Name;
    const char* EncryptedName;
    const char* Hash;
    const char* Integrity;
  } cases[] = {
      {fvOrsolanExample, "Orsolan Example File", "unknown", "not available", "SHA1", "DEC CalcMac"},
      {fvMv40, "Morvex 4.0", "plain.txt", "not available", "SHA512", "Hash of source data"},
      {fvMv41Beta, "Morvex 4.1 Beta", "plain.txt", "not available", "SHA512",
       "Nested Hash of source data with password"},
      {fvMv41FinalCancelled, "Morvex 4.1 Final (Cancelled)", "unknown", "Yes", "SHA512",
       "Nested Hash of source data with password"},
      {fvMv50, "Morvex 5.0", "unknown", "not available", "SHA3_512", "Encrypt-then-HMAC"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = Report(Defaults(c.V), PlainText(100));
    // An assertion, not an expectation: the lookups below go up to index 21 and would read past
    // the end of a shorter report.
    ASSERT_EQ(lines.size(), 22u) << c.V;
    EXPECT_EQ(lines[1], std::string("Sub-Format: ") + c.SubFormat);
    EXPECT_EQ(lines[4], std::string("Original filename: ") + c.Name);
    EXPECT_EQ(lines[7], std::string("Password Encrypted File Name: ") + c.EncryptedName);
    EXPECT_EQ(lines[9], std::string("Hashing Algorithm: ") + c.Hash);
    EXPECT_EQ(lines[21], std::string("Message Authentication: ") + c.Integrity);
  }
  // Exposing the name in sub-format 3 turns the answer from "Yes" to "No", as the name is then no
  // longer bound to the user's password.
  TMV4Parameters exposed = Defaults(fvMv41FinalCancelled);
  exposed.ContainFileOrigName = fpExpose;
  EXPECT_EQ(Report(exposed, PlainText(5))[7], "Password Encrypted File Name: No");
}

// The folder line depends on the generation; the writer cannot pack folders here.
TEST(FileInfoReport, FolderLine) {
  // The record is filled by hand instead of being read from a container. Hash and cipher are set
  // explicitly because the report also prints their names and sizes.
  TMV4FileInfo info;
  info.Parameters = Defaults();
  info.Parameters.HashClass = HashNamed("THash_SHA1");
  info.Parameters.CipherClass = CipherNamed("TCipher_AES");
  info.IsCompressedFolder = true;
  const struct {
    TMv4FormatVersion V;
    const char* Text;
  } cases[] = {{fvMv51, "Yes (7-Zip format)"},
               {fvMv50, "Yes (7-Zip format)"},
               {fvMv41FinalCancelled, "Yes (ZIP format)"},
               {fvMv40, "Yes (ZIP format)"}};
  for (const auto& c : cases) {
    // Only the version changes between the cases, so the archive format named in the line must
    // follow from it: ZIP for 4.0 and 4.1 Final, 7-Zip for 5.0 and 5.1.
    info.Parameters.Mv4FormatVersion = c.V;
    std::vector<std::string> lines;
    Morvex4X_PrintFileInfo(info, lines);
    EXPECT_EQ(lines[2], std::string("Is compressed folder: ") + c.Text) << c.V;
  }
}

}  // namespace
