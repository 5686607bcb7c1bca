// Streamed coding against the whole-input call: the same bytes, or the same error, however
// the input is cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "FormatTestSupport.h"
#include "dec/format/DECFormatStream.h"
#include "support/TestSupport.h"

namespace {

// Restart drops what was appended before it, so Bytes holds the output since the last restart. A
// stream can thus take back output it has already given.
class TCollected final : public TDECFormatOutput {
 public:
  void Append(TByteView bytes) override { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void Restart() override { bytes_.clear(); }
  const TBytes& Bytes() const { return bytes_; }

 private:
  TBytes bytes_;
};

// The result, or the error's message.
template <typename Code>
std::string Outcome(Code code) {
  try {
    const TBytes bytes = code();
    // The "bytes " and "error " prefixes keep output that happens to spell an error message from
    // comparing equal to that error.
    return "bytes " + std::string(bytes.begin(), bytes.end());
  } catch (const std::exception& e) {
    return std::string("error ") + e.what();
  }
}

std::string Streamed(TDECFormatClass format, bool decode, const TBytes& input,
                     std::mt19937& random) {
  return Outcome([&] {
    const auto stream = OpenFormatStream(format, decode);
    TCollected output;
    for (std::size_t at = 0; at < input.size();) {
      // Pieces are 0 to 9 bytes and never more than what is left: with 4 bytes left, a draw of 7
      // gives 4. A draw of 0 writes an empty piece and leaves the position alone, so empty writes
      // are tested too.
      const std::size_t piece =
          std::min(input.size() - at, std::uniform_int_distribution<std::size_t>(0, 9)(random));
      stream->Write(TByteView(input).subspan(at, piece), output);
      at += piece;
    }
    // Finish runs inside the Outcome callback, so an error held back until the end of the input
    // counts as the result, just like one raised by Write.
    stream->Finish(output);
    return output.Bytes();
  });
}

// Text mostly of the format's digits, with others of its characters (separators,
// padding, line breaks) and now and then another byte, and its encoding of random bytes.
std::vector<TBytes> DecodeInputs(TDECFormatClass format, std::mt19937& random) {
  const auto pick = [&random](std::string_view chars) {
    // An empty set stands for any byte value, which also keeps the modulo below from dividing by
    // zero.
    return chars.empty() ? static_cast<std::uint8_t>(random())
                         : static_cast<std::uint8_t>(chars[random() % chars.size()]);
  };
  std::vector<TBytes> inputs;
  for (int n = 0; n < 100; ++n) {
    TBytes text(std::uniform_int_distribution<std::size_t>(0, 80)(random));
    for (auto& c : text) {
      // Of the 40 kinds, 0 gives an arbitrary byte, 1 to 4 draw from CharTable and the other 35
      // from FilterCharsText.
      const unsigned kind = random() % 40;
      c = kind == 0 ? pick({}) : kind < 5 ? pick(format->CharTable) : pick(format->FilterCharsText);
    }
    inputs.push_back(text);
    inputs.push_back(format->Encode(RandomTestBytes(random() % 100, random())));
  }
  return inputs;
}

TEST(FormatStream, EveryStreamedFormatGivesTheWholeInputResultHoweverCut) {
  // The fixed seed repeats the same inputs and cuts on each run, so a failure can be reproduced.
  std::mt19937 random(11);
  for (const TDECFormatClass format : AllFormats) {
    for (const bool decode : {false, true}) {
      if (OpenFormatStream(format, decode) == nullptr) continue;
      std::vector<TBytes> inputs = decode ? DecodeInputs(format, random) : std::vector<TBytes>{};
      for (int n = 0; n < 60; ++n) inputs.push_back(RandomTestBytes(random() % 100, random()));
      for (const TBytes& input : inputs) {
        // The whole-input result is computed once per input. The five streamed runs share one
        // advancing generator, so their cuts differ.
        const std::string whole = Outcome(
            [&] { return decode ? format->Decode(TByteView(input)) : format->Encode(input); });
        for (int cut = 0; cut < 5; ++cut)
          ASSERT_EQ(Streamed(format, decode, input, random), whole)
              << format->ShortName() << (decode ? " decode of " : " encode of ")
              << std::string(input.begin(), input.end());
      }
    }
  }
}

TEST(FormatStream, FormatsWhoseResultDependsOnTheWholeInputAreNotStreamed) {
  const TDECFormatClass streamed[] = {&TFormat_Copy::ClassDesc,    &TFormat_HEX::ClassDesc,
                                      &TFormat_HEXL::ClassDesc,    &TFormat_Base16::ClassDesc,
                                      &TFormat_Base16L::ClassDesc, &TFormat_Base64::ClassDesc,
                                      &TFormat_MIME64::ClassDesc,  &TFormat_BCryptBSD::ClassDesc};
  for (const TDECFormatClass format : AllFormats) {
    // The comparison works both ways: a listed format must open a stream, and an unlisted one must
    // return null, for encoding and decoding alike.
    const bool expected = std::ranges::find(streamed, format) != std::end(streamed);
    for (const bool decode : {false, true})
      EXPECT_EQ(OpenFormatStream(format, decode) != nullptr, expected) << format->ShortName();
  }
}

}  // namespace
