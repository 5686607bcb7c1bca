// The encryption of data as it arrives against the cipher's own stream encryption of the
// same data read from a stream: the same ciphertext, MAC and tag, and the same reports,
// whatever the mode, the padding, the length and the pieces the data comes in.

#include <gtest/gtest.h>

#include <tuple>

#include "ContainerTestUtil.h"
#include "container/MorvexChunkedEncoder.h"
#include "container/MorvexProgressBridge.h"
#include "dec/cipher/DECCipherFormats.h"

namespace {

using TReports = std::vector<std::tuple<std::int64_t, std::int64_t, TDECProgressState>>;

// What one encryption produced. Mac stays empty for ECB and Tag for every mode but GCM, in both
// ways of encrypting, so all fields can be compared without regard to the mode.
struct TEncrypted {
  TBytes Ciphertext, Mac, Tag;
  TReports Reports;
};

// The event keeps a reference to the list, which must outlive the encryption that reports to it.
TDECProgressEvent Recorder(TReports& reports) {
  return [&reports](std::int64_t end, std::int64_t pos, TDECProgressState state) {
    reports.emplace_back(end, pos, state);
  };
}

// Key and IV come from fixed seeds, so two ciphers made with the same arguments give the same
// output and can be compared.
std::unique_ptr<TDECFormattedCipher> Cipher(TCipherMode mode, TPaddingMode padding) {
  auto cipher = CreateFormattedCipher(CipherNamed("TCipher_AES"));
  cipher->SetMode(mode);
  cipher->SetPaddingMode(padding);
  cipher->Init(PlainBytes(32, 3), PlainBytes(16, 4), 0xFF, padding);
  return cipher;
}

// Done comes first: the output, the MAC and the tag are taken from the finished cipher.
TEncrypted Finished(TDECFormattedCipher& cipher, TMemoryStream& out, TReports reports) {
  cipher.Done();
  TEncrypted e{out.Bytes(), {}, {}, std::move(reports)};
  if (cipher.Mode() != cmECBx) e.Mac = cipher.CalcMACBytes();
  if (cipher.Mode() == cmGCM) e.Tag = cipher.CalculatedAuthenticationResult();
  return e;
}

// The yardstick: the cipher reads the whole plaintext from a stream and sends its reports while it
// works.
TEncrypted FromStream(TCipherMode mode, TPaddingMode padding, const TBytes& plain) {
  auto cipher = Cipher(mode, padding);
  TMemoryStream in(plain), out;
  TReports reports;
  cipher->EncodeStream(in, out, static_cast<std::int64_t>(plain.size()), Recorder(reports));
  return Finished(*cipher, out, reports);
}

// The data handed over in pieces of 1, 7, 1000, 3 bytes and so on, round and round.
TEncrypted AsItArrives(TCipherMode mode, TPaddingMode padding, const TBytes& plain) {
  auto cipher = Cipher(mode, padding);
  TMemoryStream out;
  TReports reports;
  TChunkedEncoder encoder(*cipher, out);
  const std::size_t pieces[] = {1, 7, 1000, 3, 8192, 70000};
  for (std::size_t at = 0, i = 0; at < plain.size(); ++i) {
    // The last piece is cut to what remains, so the pieces add up to exactly the plaintext.
    const std::size_t n = std::min(pieces[i % std::size(pieces)], plain.size() - at);
    encoder.Add(plain.data() + at, n);
    at += n;
  }
  // The encoder sends no reports while data arrives. They are made afterwards from its results and
  // must still equal those of the stream encryption.
  ReportChunkedStream(Recorder(reports), encoder.Finish(), encoder.ChunkLength());
  return Finished(*cipher, out, reports);
}

// The sizes lie just below, on and just above the 16-byte block and 8192 bytes, where held-back
// bytes and padding matter. The largest, 1600000, runs through the piece pattern of 79203 bytes
// about twenty times.
TEST(ChunkedEncoder, SameAsTheStreamEncryption) {
  const struct {
    TCipherMode Mode;
    TPaddingMode Padding;
  } ciphers[] = {{cmCTSx, pmNone},    {cmCBCx, pmPKCS7}, {cmGCM, pmNone},
                 {cmECBx, pmISO7816}, {cmCFB8, pmNone},  {cmCFSx, pmANSI_X9_23}};
  for (const auto& c : ciphers) {
    for (std::size_t size : {1, 15, 16, 17, 8191, 8192, 8193, 16384, 30000, 1600000}) {
      // The size doubles as the seed, so each length has its own content while both encryptions
      // see the same bytes.
      const TBytes plain = PlainBytes(size, static_cast<std::uint32_t>(size));
      const TEncrypted expected = FromStream(c.Mode, c.Padding, plain);
      const TEncrypted got = AsItArrives(c.Mode, c.Padding, plain);
      const std::string label =
          std::to_string(c.Mode) + "/" + std::to_string(c.Padding) + " " + std::to_string(size);
      EXPECT_EQ(got.Ciphertext, expected.Ciphertext) << label;
      EXPECT_EQ(got.Mac, expected.Mac) << label;
      EXPECT_EQ(got.Tag, expected.Tag) << label;
      EXPECT_EQ(got.Reports, expected.Reports) << label;
    }
  }
}

}  // namespace
