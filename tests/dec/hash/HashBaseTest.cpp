// The buffering, counting, finishing and registry duties of the hash base.

#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingHash.h"
#include "dec/format/DECFormat.h"
#include "dec/hash/DECHash.h"
#include "platform/Stream.h"
#include "support/OpenSSLOracle.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

namespace {

// Exposes the bit counter of real algorithms so the length checks can be reached.
template <typename T>
struct TCounted : T {
  using T::FCount;
};

TEST(HashBase, NonPositiveCalcChangesNothingAndNeedsNoInit) {
  TRecordingHash fresh;
  const std::uint8_t byte = 1;
  // The size is looked at before the initialization check, so an empty or negative call passes on
  // a fresh instance. The one-byte call below does reach that check.
  EXPECT_NO_THROW(fresh.Calc(&byte, 0));
  EXPECT_NO_THROW(fresh.Calc(&byte, -5));
  EXPECT_EQ(Raised([&] { fresh.Calc(&byte, 1); }).Message, "Hash must be initialized");

  TRecordingHash hash;
  hash.Init();
  hash.Calc(&byte, -1);
  EXPECT_TRUE(std::all_of(hash.Count(), hash.Count() + 8, [](std::uint32_t w) { return w == 0; }));
}

TEST(HashBase, CounterCarriesAcrossWordsAndOverflows) {
  TRecordingHash hash;
  hash.Init();
  const TBytes data(3, 0);
  // Word 0 is the least significant. Adding 24 to 0xFFFFFFF8 gives 0x100000010, so 16 stays and 1
  // carries. Word 1 then wraps to 0 and passes the carry on to word 2.
  hash.MutableCount()[0] = 0xFFFFFFF8;
  hash.MutableCount()[1] = 0xFFFFFFFF;
  hash.Calc(data.data(), 3);  // 24 bits: carries through word 1 into word 2
  EXPECT_EQ(hash.Count()[0], 16u);
  EXPECT_EQ(hash.Count()[1], 0u);
  EXPECT_EQ(hash.Count()[2], 1u);

  std::fill(hash.MutableCount(), hash.MutableCount() + 8, 0xFFFFFFFF);
  // The counter now stands 24 bits below 2^256. Two bytes take it to 8 below, and one more would
  // reach 2^256, which no longer fits in eight words.
  hash.MutableCount()[0] = 0xFFFFFFE8;
  hash.Calc(data.data(), 2);  // the last whole byte below 2^256 bits
  EXPECT_EQ(Raised([&] { hash.Calc(data.data(), 1); }).Message,
            "Hash Overflow: Too many bits processed");
}

TEST(HashBase, SixtyFourBitLengthFormsRefuseLongerMessages) {
  TCounted<THash_SHA256> sha256;
  sha256.Init();
  // Word 2 starts at bit 64, so this count is at least 2^64 and cannot be written in the 64-bit
  // length field of the padding.
  sha256.FCount[2] = 1;
  EXPECT_EQ(Raised([&] { sha256.Done(); }).Message, "Hash Overflow: Too many bits processed");
  TCounted<THash_SHA1> sha1;
  sha1.Init();
  // A higher word is set here, with word 2 left at zero, so the check has to look past the first
  // word above the limit.
  sha1.FCount[3] = 1;
  EXPECT_EQ(Raised([&] { sha1.Done(); }).Message, "Hash Overflow: Too many bits processed");
  // The 128-bit length form has room for it.
  TCounted<THash_SHA512> sha512;
  sha512.Init();
  sha512.FCount[2] = 1;
  EXPECT_NO_THROW(sha512.Done());
}

TEST(HashBase, FullBufferIsTransformedAtOnce) {
  TRecordingHash hash;
  // 136 bytes fill one block of the recording hash exactly. The second Calc must transform the
  // block itself and not leave it for Done, which then finds nothing pending.
  const TBytes data = RandomTestBytes(136, 3);
  hash.Init();
  hash.Calc(data.data(), 100);
  hash.Calc(data.data() + 100, 36);
  EXPECT_EQ(hash.transformed, data);
  hash.Done();
  EXPECT_TRUE(hash.pending.empty());
}

TEST(HashBase, PaddingByteSurvivesInitAndDefaultsToHex80) {
  TRecordingHash recording;
  recording.SetPaddingByte(0x5A);
  recording.Init();
  recording.Done();
  EXPECT_EQ(recording.finalPaddingByte, 0x5A);

  THash_SHA256 sha;
  // The padding byte reads 0 until a calculation initializes the hash, which turns 0 into 0x80. A
  // value set by the caller is kept, and it changes the digest.
  EXPECT_EQ(sha.PaddingByte(), 0);
  const TBytes standard = sha.CalcBytes(TBytes{1, 2, 3});
  EXPECT_EQ(sha.PaddingByte(), 0x80);
  sha.SetPaddingByte(0x01);
  EXPECT_NE(sha.CalcBytes(TBytes{1, 2, 3}), standard);
  EXPECT_EQ(sha.PaddingByte(), 0x01);
}

TEST(HashBase, OneShotFormsAndStrings) {
  THash_SHA256 sha;
  const std::string empty = ToHex(OpenSSLDigest("SHA256", {}));
  EXPECT_EQ(ToHex(sha.CalcBytes({})), empty);
  EXPECT_EQ(ToHex(AsView(sha.CalcString(std::u16string()))), empty);
  EXPECT_EQ(ToHex(AsView(sha.CalcString(RawByteString()))), empty);
  // UTF-16 strings are hashed as their code units, low byte first, so "abc" becomes six bytes.
  const TBytes utf16le{0x61, 0x00, 0x62, 0x00, 0x63, 0x00};
  EXPECT_EQ(ToHex(AsView(sha.CalcString(std::u16string(u"abc")))),
            ToHex(OpenSSLDigest("SHA256", utf16le)));
  // A code unit above 0xFF: both bytes, low first.
  EXPECT_EQ(ToHex(AsView(sha.CalcString(std::u16string(u"\u20ac")))),
            ToHex(OpenSSLDigest("SHA256", TBytes{0xAC, 0x20})));
  EXPECT_EQ(ToHex(AsView(sha.CalcString(RawByteString("abc")))),
            ToHex(OpenSSLDigest("SHA256", TBytes{'a', 'b', 'c'})));
  // A negative size counts as empty input here, and three readable characters at the pointer make
  // no difference.
  EXPECT_EQ(ToHex(sha.CalcBuffer("abc", -3)), empty);
}

TEST(HashBase, DigestInTextFormats) {
  THash_SHA1 sha;
  const std::string abc = "A9993E364706816ABA3E25717850C26C9CD0D89D";
  EXPECT_EQ(sha.CalcString(RawByteString("abc"), &TFormat_HEX::ClassDesc), abc);
  // The digest stays in the instance after a calculation, so it can be read again in other formats
  // without hashing anew.
  EXPECT_EQ(sha.DigestAsString(&TFormat_HEX::ClassDesc), abc);
  EXPECT_EQ(sha.DigestAsRawByteString(&TFormat_HEXL::ClassDesc),
            "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(sha.DigestAsRawByteString(), AsRaw(sha.DigestAsBytes()));
  TMemoryStream stream(TBytes{'a', 'b', 'c'});
  EXPECT_EQ(sha.CalcStream(&stream, -1, &TFormat_HEX::ClassDesc), abc);
  EXPECT_EQ(
      sha.CalcString(std::u16string(u"abc"), &TFormat_HEX::ClassDesc),
      TFormat_HEX::ClassDesc.Encode(AsRaw(OpenSSLDigest("SHA1", TBytes{'a', 0, 'b', 0, 'c', 0}))));
}

TEST(HashBase, FinalByteLength) {
  TRecordingHash hash;
  hash.SetFinalByteLength(3);
  EXPECT_EQ(Raised([&] { hash.SetFinalByteLength(8); }).Message,
            "Final byte length too big (8) must be 0..7");
  // The refused 8 has not replaced the 3 set before it.
  EXPECT_EQ(hash.FinalByteLength(), 3);
  const TBytes data{1, 2, 3, 4, 5};
  hash.CalcBuffer(data.data(), 5);
  // With a final byte length set, the last input byte is held out of the message and passed on as
  // the padding byte. Of 1 to 5, the first four stay pending and 5 becomes the padding byte.
  EXPECT_EQ(hash.pending, (TBytes{1, 2, 3, 4}));
  EXPECT_EQ(hash.finalPaddingByte, 5);
}

TEST(HashBase, ClassFunctionsOfAbstractClasses) {
  // The size functions work on class descriptions without an instance, so an abstract class can be
  // passed. It raises an error that names the class.
  EXPECT_EQ(Raised([] { HashDigestSize(&TDECHashExtended::ClassDesc); }).Message,
            "Abstract Error: TDECHashExtended is not implemented");
  EXPECT_EQ(Raised([] { HashBlockSize(&TDECHash::ClassDesc); }).Message,
            "Abstract Error: TDECHash is not implemented");
  EXPECT_THROW(CreateHash(&THashBaseMD4::ClassDesc), EDECAbstractError);
  EXPECT_EQ(HashDigestSize(&THash_SHA224::ClassDesc), 28u);
  EXPECT_EQ(HashBlockSize(&THash_SHA384::ClassDesc), 128u);
  EXPECT_FALSE(HashIsPasswordHash(&THash_SHA256::ClassDesc));
}

TEST(HashBase, Registry) {
  EXPECT_EQ(TDECHash::ClassByName("THash_SHA256"), &THash_SHA256::ClassDesc);
  // The short name without the THash_ prefix also finds the class, whatever its case.
  EXPECT_EQ(TDECHash::ClassByName("sha1"), &THash_SHA1::ClassDesc);
  EXPECT_EQ(TDECHash::ClassByIdentity(THash_SHA512::ClassDesc.Identity()),
            &THash_SHA512::ClassDesc);
  for (const char* hidden : {"THashBaseMD4", "TDECHashExtended", "TRecordingHash"})
    EXPECT_THROW(TDECHash::ClassByName(hidden), EDECClassNotRegisteredException) << hidden;
  EXPECT_EQ(Raised([] { TDECHash::ClassByName("THash_Nope"); }).Message,
            "Class THash_Nope is not registered");
  // The SHA classes keep the catalogue's relative order whatever else is linked.
  std::vector<std::string> sha;
  // rfind with position 0 tests for a prefix. The SHA3 names share the THash_SHA prefix and are
  // dropped by the second test.
  for (const std::string& name : TDECHash::ClassList().GetClassList())
    if (name.rfind("THash_SHA", 0) == 0 && name.rfind("THash_SHA3_", 0) != 0) sha.push_back(name);
  EXPECT_EQ(sha, (std::vector<std::string>{"THash_SHA0", "THash_SHA1", "THash_SHA224",
                                           "THash_SHA256", "THash_SHA384", "THash_SHA512"}));
}

TEST(HashBase, DefaultHashClass) {
  EXPECT_EQ(DefaultHashClass(), &THash_SHA256::ClassDesc);
  EXPECT_EQ(Raised([] { SetDefaultHashClass(nullptr); }).Message,
            "Do not set a nil default hash class!");
  // The refused null leaves the earlier default in place.
  EXPECT_EQ(DefaultHashClass(), &THash_SHA256::ClassDesc);
}

}  // namespace
