/*
 * Exercises what the ciphers share, whatever their algorithm: buffer layout, key and vector checks
 * in Init, the Init, Encode and Done cycle, MAC calculation and the class registry. Test ciphers
 * with known contexts stand in for real algorithms, and OracleAesEcb supplies independent expected
 * blocks. Init sets the vector and feedback, encoding moves the feedback on, and Done brings
 * feedback and key schedule back so that the next message starts alike. The registry tests look
 * classes up by name and identity and compare the whole registration order.
 */
#include <gtest/gtest.h>

#include "CipherTestUtil.h"
#include "OracleCiphers.h"
#include "dec/cipher/algorithms/Null.h"
#include "dec/cipher/algorithms/Rijndael.h"
#include "dec/core/DECUtil.h"
#include "support/TestSupport.h"

namespace {

TEST(CipherBase, DataLayoutFollowsTheContext) {
  TTestCipher_ToyStream stream;  // buffer 16, key schedule 34 with backup
  // Three buffers of 16 bytes come first, then the key schedule at offset 48 and its backup at 82,
  // for 116 bytes in all. A cipher without a backup, such as the block cipher below, ends after
  // one schedule.
  EXPECT_EQ(stream.Data().size(), 3u * 16 + 2 * 34);
  EXPECT_EQ(stream.KeySchedule(), stream.Data().data() + 48);
  EXPECT_EQ(stream.KeyScheduleBackup(), stream.Data().data() + 48 + 34);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(stream.Data().data()) % 16, 0u);
  TTestCipher_OracleAES block;
  EXPECT_EQ(block.Data().size(), 3u * 16 + 16);
  EXPECT_EQ(block.KeyScheduleBackup(), nullptr);
  EXPECT_EQ(block.State(), csNew);
  EXPECT_EQ(block.Mode(), cmCTSx);
  EXPECT_EQ(block.PaddingMode(), pmNone);
}

TEST(CipherBase, InitPreparesTheVector) {
  TTestCipher_OracleAES c;
  const TBytes key = RandomTestBytes(16, 1);
  // No vector: the encryption of a block of filler bytes.
  c.Init(key, {}, 0xFF, pmNone);
  const std::string filled = ToUpperHex(OracleAesEcb(key, TBytes(16, 0xFF)));
  EXPECT_EQ(ToUpperHex(c.InitVector()), filled);
  // Init also loads the feedback with the prepared vector, so the first chained block starts from
  // it.
  EXPECT_EQ(ToUpperHex(c.Feedback()), filled);
  // A key held as a secret is the same key.
  c.Init(TSecretBytes(key.begin(), key.end()), {}, 0xFF, pmNone);
  EXPECT_EQ(ToUpperHex(c.InitVector()), filled);
  // A short vector is filled up with the filler, unencrypted.
  c.Init(key, TBytes{1, 2, 3, 4}, 0xA5, pmNone);
  EXPECT_EQ(ToUpperHex(c.InitVector()), "01020304A5A5A5A5A5A5A5A5A5A5A5A5");
  EXPECT_EQ(c.InitVectorSize(), 16);
  // The string forms count bytes: two per character for wide strings.
  c.Init(RawByteString(16, 'k'), RawByteString("ab"), 0x00, pmNone);
  EXPECT_EQ(ToUpperHex(c.InitVector()), "61620000000000000000000000000000");
  c.Init(std::u16string(8, u'k'), std::u16string(u"ab"), 0x00, pmNone);
  EXPECT_EQ(ToUpperHex(c.InitVector()), "61006200000000000000000000000000");
  // Nine wide characters make 18 bytes, 2 more than the 16-byte key allows; counted as characters
  // they would have passed.
  ExpectError<EDECCipherException>([&] { c.Init(std::u16string(9, u'k'), u"", 0, pmNone); },
                                   "Keymaterial is too large for use (Security Issue)");
}

TEST(CipherBase, InitChecks) {
  TTestCipher_OracleAES c;
  const TBytes key = RandomTestBytes(16, 1);
  // cmGCM is left out of this list because it takes a vector of any length; the modes here refuse
  // 17 bytes for a 16-byte buffer.
  for (TCipherMode mode :
       {cmCTSx, cmCBCx, cmCFB8, cmCFBx, cmOFB8, cmOFBx, cmCFS8, cmCFSx, cmECBx}) {
    c.SetMode(mode);
    ExpectError<EDECCipherException>([&] { c.Init(key, TBytes(17, 1), 0xFF, pmNone); },
                                     "Initvector is too large for use (Security Issue)");
  }
  ExpectError<EDECCipherException>([&] { c.Init(TBytes(17, 1), {}, 0xFF, pmNone); },
                                   "Keymaterial is too large for use (Security Issue)");
  ExpectError<EDECCipherException>([&] { c.Init(TBytes{}, {}, 0xFF, pmNone); },
                                   "No Keymaterial given (Security Issue)");
  ExpectError<EDECCipherException>([&] { c.Init(RawByteString(), RawByteString(), 0xFF, pmNone); },
                                   "No Keymaterial given (Security Issue)");
  ExpectError<EDECCipherException>([&] { c.Init(TSecretBytes(), {}, 0xFF, pmNone); },
                                   "No Keymaterial given (Security Issue)");
  // The untyped form leaves short and empty keys to the algorithm.
  c.Init(nullptr, 0, nullptr, 0, 0xFF, pmNone);
  EXPECT_EQ(c.State(), csInitialized);
  // A negative key length reaches the algorithm as an empty key, never as a huge one.
  TCipher_AES aes;
  aes.Init(key.data(), -5, nullptr, 0, 0xFF, pmNone);
  TCipher_AES empty;
  empty.Init(nullptr, 0, nullptr, 0, 0xFF, pmNone);
  // Without a given vector, Init encrypts a filler block under the key, so equal vectors here mean
  // that both calls used the same key.
  EXPECT_TRUE(BytesEqual(aes.InitVector(), empty.InitVector()));

  TTestCipher_ToyStream stream;
  ExpectError<EDECCipherException>([&] { stream.Init(TBytes{1}, {}, 0xFF, pmPKCS7); },
                                   "No padding for stream cipher allowed");
  // The padding is refused before the state changes, so the object still counts as never
  // initialized.
  EXPECT_EQ(stream.State(), csNew);

  TCipher_Null null;
  // The null cipher has a key size of 0, yet neither a 1000-byte key nor an empty one is refused.
  null.Init(TBytes(1000, 7), {}, 0xFF, pmNone);
  null.Init(TBytes{}, {}, 0xFF, pmPKCS7);
  EXPECT_EQ(null.State(), csInitialized);
  EXPECT_EQ(null.PaddingMode(), pmPKCS7);
}

TEST(CipherBase, DoneRewindsAndCalcMACTakesTheLastFeedback) {
  TTestCipher_OracleAES c;
  const TBytes key = RandomTestBytes(16, 1), iv = RandomTestBytes(16, 2);
  const TBytes plain = RandomTestBytes(32, 3);
  c.SetMode(cmCBCx);
  c.Init(key, iv, 0xFF, pmNone);
  TBytes cipher(32);
  c.Encode(plain.data(), cipher.data(), 32);
  // CBC-MAC-like: the encryption of the last ciphertext block.
  const TBytes mac = c.CalcMACBytes();
  // In CBC the feedback after encoding is the last ciphertext block, here bytes 16 to 31, and the
  // MAC is that block encrypted once more.
  EXPECT_EQ(ToUpperHex(mac),
            ToUpperHex(OracleAesEcb(key, TBytes(cipher.begin() + 16, cipher.end()))));
  EXPECT_EQ(c.State(), csDone);
  // Calculating the MAC also performs Done, which puts the feedback back to the vector.
  EXPECT_EQ(ToUpperHex(c.Feedback()), ToUpperHex(iv));
  // The MAC can be asked for again although the feedback is already rewound, so the value it needs
  // has to outlive Done.
  EXPECT_EQ(ToUpperHex(c.CalcMACBytes()), ToUpperHex(mac));
  EXPECT_EQ(c.CalcMAC(), AsRaw(mac));
  // After Done the next message starts from the same vector.
  TBytes again(32);
  c.Encode(plain.data(), again.data(), 32);
  EXPECT_EQ(ToUpperHex(again), ToUpperHex(cipher));

  c.SetMode(cmECBx);
  c.Init(key, iv, 0xFF, pmNone);
  // ECB chains no blocks and so has no feedback to build a MAC from. The call throws, but the
  // message is still closed and the state is csDone.
  ExpectError<EDECException>([&] { c.CalcMACBytes(); }, "Invalid Cipher mode to compute MAC");
  EXPECT_EQ(c.State(), csDone);
}

TEST(CipherBase, DoneRestoresTheKeyScheduleOfStreamCiphers) {
  TTestCipher_ToyStream c;
  c.SetMode(cmECBx);
  c.Init(TBytes{9, 8, 7}, {}, 0xFF, pmNone);
  const TBytes plain = RandomTestBytes(50, 4);
  TBytes first(50), second(50);
  c.Encode(plain.data(), first.data(), 50);
  // A stream cipher may change its key schedule while it runs. Done copies the backup over it;
  // without that the second pass would go on from the changed schedule and give different bytes.
  c.Done();
  c.Encode(plain.data(), second.data(), 50);
  EXPECT_EQ(ToUpperHex(first), ToUpperHex(second));
}

TEST(CipherBase, BlockSizeAssertion) {
  TTestCipher_OracleAES c;
  c.Init(RandomTestBytes(16, 1), {}, 0xFF, pmNone);
  std::uint8_t b[16] = {};
  // DoEncodeOnce takes exactly one block, so half a block trips the assertion instead of being
  // filled up.
  ExpectError<EAssertionFailed>([&] { c.DoEncodeOnce(b, b, 8); },
                                "Size of 8 does not equal block size of 16");
}

TEST(CipherBase, RegistryFollowsTheCatalogueOrder) {
  const std::vector<std::string> order = {
      "TCipher_Null",   "TCipher_Blowfish", "TCipher_Twofish", "TCipher_IDEA",  "TCipher_Cast256",
      "TCipher_Mars",   "TCipher_RC4",      "TCipher_RC6",     "TCipher_AES",   "TCipher_AES128",
      "TCipher_AES192", "TCipher_AES256",   "TCipher_Square",  "TCipher_SCOP",  "TCipher_Sapphire",
      "TCipher_1DES",   "TCipher_2DES",     "TCipher_3DES",    "TCipher_2DDES", "TCipher_3DDES",
      "TCipher_3TDES",  "TCipher_3Way",     "TCipher_Cast128", "TCipher_Gost",  "TCipher_Misty",
      "TCipher_NewDES", "TCipher_Q128",     "TCipher_RC2",     "TCipher_RC5",   "TCipher_SAFER",
      "TCipher_Shark",  "TCipher_Skipjack", "TCipher_TEA",     "TCipher_XTEA",  "TCipher_TEAN"};
  // The comparison covers names, count and order, so adding, dropping or moving a registration
  // means changing this list as well.
  EXPECT_EQ(TDECCipher::ClassList().GetClassList(), order);
  for (const char* unregistered : {"TCipher_Rijndael", "TDECFormattedCipher", "TDECCipher"})
    EXPECT_EQ(TDECCipher::ClassList().FindByIdentity(DECIdentityOfName(unregistered)), nullptr);
}

TEST(CipherBase, ClassLookup) {
  const auto names = TDECCipher::ClassList().GetClassList();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "TCipher_Null");
  // The lookup ignores case and accepts the name with or without its TCipher_ prefix.
  EXPECT_EQ(TDECCipher::ClassByName("null"), &TCipher_Null::ClassDesc);
  EXPECT_EQ(TDECCipher::ClassByName("TCipher_NULL"), &TCipher_Null::ClassDesc);
  EXPECT_EQ(TDECCipher::ClassByIdentity(TCipher_Null::ClassDesc.Identity()),
            &TCipher_Null::ClassDesc);
  ExpectError<EDECClassNotRegisteredException>([] { TDECCipher::ClassByName("Nothing"); },
                                               "Class Nothing is not registered");
  // An unknown identity appears in the message as eight hexadecimal digits, so 1 becomes 00000001.
  ExpectError<EDECClassNotRegisteredException>([] { TDECCipher::ClassByIdentity(1); },
                                               "Class 00000001 is not registered");
  // Test-only classes are not in the registry.
  ExpectError<EDECClassNotRegisteredException>(
      [] { TDECCipher::ClassByName("TTestCipher_OracleAES"); },
      "Class TTestCipher_OracleAES is not registered");
  // The base classes have descriptors but no algorithm, so creating one or asking for its context
  // raises the abstract error.
  ExpectError<EDECAbstractError>([] { CreateCipher(&TDECFormattedCipher::ClassDesc); },
                                 "Abstract Error: TDECFormattedCipher is not implemented");
  ExpectError<EDECAbstractError>([] { TDECCipher::Context(); },
                                 "Abstract Error: TDECCipher is not implemented");
  auto cipher = CreateFormattedCipher(&TCipher_Null::ClassDesc);
  EXPECT_EQ(cipher->ClassName(), "TCipher_Null");
}

TEST(CipherNull, CopiesInEveryMode) {
  const TCipherContext ctx = TCipher_Null::Context();
  EXPECT_EQ(ctx.KeySize, 0);
  EXPECT_EQ(ctx.BlockSize, 1);
  EXPECT_EQ(ctx.BufferSize, 8);
  EXPECT_EQ(ctx.CipherType, CipherTypeOf({ctNull, ctSymmetric}));
  TCipher_Null c;
  // With a block size of 1, a length of 29 is a whole number of blocks and needs no padding even
  // in ECB.
  const TBytes plain = RandomTestBytes(29, 5);
  c.SetMode(cmECBx);
  c.Init(TBytes{1, 2, 3}, {}, 0xFF, pmNone);
  EXPECT_EQ(ToUpperHex(c.EncodeBytes(plain)), ToUpperHex(plain));
  c.Done();
  EXPECT_EQ(ToUpperHex(c.DecodeBytes(plain)), ToUpperHex(plain));
}

}  // namespace
