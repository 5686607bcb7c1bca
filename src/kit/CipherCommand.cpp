// cipher CLASS encode|decode: the input through a cipher class in any block mode, either
// as a stream in chunks or as direct Encode / Decode calls of given sizes; prints the
// result, the cipher's MAC and, in cmGCM, the tag.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dec/cipher/DECCipherFormats.h"
#include "dec/core/DECStreamChunk.h"
#include "kit/KitCommand.h"
#include "kit/KitStreams.h"
#include "platform/Stream.h"

namespace {

// RunCipher takes index 0 as encoding, so "encode" must stay first.
constexpr const char* kActions[] = {"encode", "decode"};
// The index of a name is cast straight to TCipherMode, so the order here must follow that
// enumeration.
constexpr const char* kModes[] = {"cmCTSx", "cmCBCx", "cmCFB8", "cmCFBx", "cmOFB8",
                                  "cmOFBx", "cmCFS8", "cmCFSx", "cmECBx", "cmGCM"};
// Cast by index to TPaddingMode in the same way.
constexpr const char* kPaddings[] = {"pmNone",       "pmPKCS5",    "pmPKCS7",
                                     "pmANSI_X9_23", "pmISO10126", "pmISO7816"};
// TSAFERVersion, in its order.
constexpr const char* kVersions[] = {"svSK128", "svSK64", "svSK40", "svK128", "svK64", "svK40"};

// The option must be present, since both lookups are dereferenced unchecked; callers test for it
// first. The range is checked on the 64-bit value before narrowing, and the message drops the
// leading dashes, as in "invalid tag-bits: ...".
std::int32_t Int32Option(const TKitArgs& args, std::string_view name, std::int64_t low,
                         std::int64_t high) {
  const std::int64_t value = *args.NumberValue(name);
  if (value < low || value > high)
    throw Exception("invalid " + std::string(name.substr(2)) + ": " + *args.Value(name));
  return static_cast<std::int32_t>(value);
}

// A version by its name, or by its number as before.
std::int32_t VersionOption(const TKitArgs& args) {
  // A leading minus counts as a number, so "-1" is reported as out of range and not looked up as a
  // name.
  const std::string text = args.ValueOr("--version", "");
  if (!text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9')))
    return Int32Option(args, "--version", 0, INT32_MAX);
  return static_cast<std::int32_t>(NameIndex(text, kVersions, "version"));
}

// Splits a comma-separated list: "16,0,5" gives 16, 0 and 5. A size of zero is accepted.
std::vector<std::int32_t> Pieces(const std::string& list) {
  std::vector<std::int32_t> pieces;
  std::size_t start = 0;
  // The <= lets the empty field after a trailing comma, or an empty list, still reach
  // DecimalNumber. When no comma is left, min turns npos into the list's end, and start then
  // passes it.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::int64_t n = DecimalNumber(list.substr(start, comma - start), "piece size");
    if (n < 0 || n > INT32_MAX) throw Exception("invalid piece size: " + std::to_string(n));
    pieces.push_back(static_cast<std::int32_t>(n));
    start = comma + 1;
  }
  return pieces;
}

// Direct Encode / Decode calls of the given sizes, the rest of the input in a last call.
TBytes RunPieces(TDECFormattedCipher& cipher, const TBytes& input,
                 const std::vector<std::int32_t>& pieces, bool encoding) {
  TBytes output(input.size());
  std::size_t at = 0;
  // Input and output share the offset at, which advances only after the cipher call returns.
  auto call = [&](std::size_t n) {
    const auto size = static_cast<std::int32_t>(n);
    if (encoding)
      cipher.Encode(input.data() + at, output.data() + at, size);
    else
      cipher.Decode(input.data() + at, output.data() + at, size);
    at += n;
  };
  for (std::int32_t piece : pieces) {
    // Comparing with what is left, not with a sum, cannot wrap around, because at never exceeds
    // the input size.
    if (static_cast<std::size_t>(piece) > input.size() - at)
      throw Exception("the pieces are longer than the input");
    call(static_cast<std::size_t>(piece));
  }
  // Made even when the pieces used up the whole input; the size is then 0.
  call(input.size() - at);
  return output;
}

// The whole input through the stream processing in chunks of Chunk bytes.
void RunStream(TDECFormattedCipher& cipher, TStream& source, TStream& dest, std::int32_t chunk,
               bool encoding) {
  // StreamChunkSize lives outside this function and is only borrowed here. Both exits below put
  // the old value back, so an exception from the cipher does not leave a changed chunk size for
  // later users.
  const std::int32_t saved = StreamChunkSize;
  StreamChunkSize = chunk;
  // Counts from the current position, so bytes already read from the source are left out.
  const std::int64_t size = source.Size() - source.Position();
  try {
    if (encoding)
      cipher.EncodeStream(source, dest, size);
    else
      cipher.DecodeStream(source, dest, size);
  } catch (...) {
    StreamChunkSize = saved;
    throw;
  }
  StreamChunkSize = saved;
}

// Parses and checks the basic options, sets up the cipher, processes the input by one of two
// routes and prints last. Mode, rounds and version are set before Init; the GCM data and tag
// settings follow it.
void RunCipher(const TKitArgs& args) {
  const TDECCipherClass cls = KitClass(args.Word(0), TDECFamily::Cipher, &TDECCipher::ClassByName);
  const bool encoding = NameIndex(args.Word(1), kActions, "cipher action") == 0;
  const auto key = args.HexValue("--key");
  if (!key) throw Exception("option --key is required");
  const TBytes iv = args.HexValue("--iv").value_or(TBytes{});
  const std::uint64_t filler = HexNumber(args.ValueOr("--filler", "FF"), "filler");
  // The default FF passes this test, so the option must have been given when the message reads its
  // value. The limit also makes the cast to one byte at Init lossless.
  if (filler > 0xFF) throw Exception("invalid filler: " + *args.Value("--filler"));
  const auto mode =
      static_cast<TCipherMode>(NameIndex(args.ValueOr("--mode", "cmCTSx"), kModes, "mode"));
  const auto padding = static_cast<TPaddingMode>(
      NameIndex(args.ValueOr("--padding", "pmNone"), kPaddings, "padding"));

  std::unique_ptr<TDECFormattedCipher> cipher = CreateFormattedCipher(cls);
  cipher->SetMode(mode);
  // A false return means that the class lacks the setting; the command then stops instead of
  // ignoring the option. The version below is treated the same way.
  if (args.Value("--rounds") &&
      !cipher->SetRoundsProperty(Int32Option(args, "--rounds", INT32_MIN, INT32_MAX)))
    throw Exception(std::string(cls->Name) + " has no rounds setting");
  if (args.Value("--version") && !cipher->SetVersionProperty(VersionOption(args)))
    throw Exception(std::string(cls->Name) + " has no version setting");
  cipher->Init(*key, iv, static_cast<std::uint8_t>(filler), padding);
  if (const auto aad = args.HexValue("--aad")) cipher->SetDataToAuthenticate(*aad);
  if (args.Value("--tag-bits"))
    cipher->SetAuthenticationResultBitLength(Int32Option(args, "--tag-bits", INT32_MIN, INT32_MAX));
  if (const auto expected = args.HexValue("--expected-tag"))
    cipher->SetExpectedAuthenticationResult(*expected);

  // Exactly one of the two gets filled, and that choice later selects how the result is printed.
  std::optional<TBytes> output;
  std::optional<TKitResultStream> streamed;
  // With --pieces the input is taken as a whole and --chunk is not looked at.
  if (const auto pieces = args.Value("--pieces")) {
    output = RunPieces(*cipher, args.Input(), Pieces(*pieces), encoding);
  } else {
    TKitInputStream input(args);
    // The result stream is created inside the outer optional because it must outlive this branch:
    // it is printed only after the MAC has been computed.
    RunStream(*cipher, input.Stream(), streamed.emplace().Stream(),
              args.Value("--chunk") ? Int32Option(args, "--chunk", INT32_MIN, INT32_MAX)
                                    : DefaultStreamChunkSize,
              encoding);
  }
  // The MAC runs Done, which also checks an expected tag: finish before printing anything.
  const TBytes mac = mode != cmECBx ? cipher->CalcMACBytes() : TBytes{};
  // Read after the MAC on purpose, since that call is what finishes the cipher.
  const TBytes tag = mode == cmGCM ? cipher->CalculatedAuthenticationResult() : TBytes{};
  if (output)
    WriteResult(args, *output);
  else
    streamed->Print(args);
  // These conditions must match the ones above, or an empty placeholder would be printed as a MAC
  // or tag.
  if (mode != cmECBx) WriteNamed("mac", mac);
  if (mode == cmGCM) WriteNamed("tag", tag);
}

constexpr std::string_view kValueOptions[] = {
    "--key",     "--iv",  "--filler",   "--mode",         "--padding", "--rounds",
    "--version", "--aad", "--tag-bits", "--expected-tag", "--chunk",   "--pieces"};

constexpr std::string_view kKeyOption[] = {"--key"};

// Initialised for its side effect: the command is registered during static initialisation, and
// RunCipher is called later through the table entry.
const bool kRegistered = RegisterKitCommand(
    {"cipher",
     "cipher CLASS encode|decode --key HEX [--iv HEX] [--filler HH] [--mode MODE]\n"
     "      [--padding PAD] [--rounds N] [--version svSK128|...|svK40|N] [--aad HEX]\n"
     "      [--tag-bits N] [--expected-tag HEX] [--chunk N] [--pieces A,B,...]",
     2,
     2,
     kValueOptions,
     {},
     RunCipher,
     {},
     kKeyOption});

}  // namespace
