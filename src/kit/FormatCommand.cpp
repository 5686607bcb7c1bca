// format CLASS encode|decode|valid: a text format class applied to the input. Encoding and
// decoding stream the input where the format allows it (DECFormatStream.h); the formats
// whose result depends on the whole input, and the validity check, read it whole.

#include <string>

#include "dec/format/DECFormatBase.h"
#include "dec/format/DECFormatStream.h"
#include "kit/KitCommand.h"
#include "kit/KitStreams.h"
#include "platform/Exceptions.h"

namespace {

constexpr const char* kActions[] = {"encode", "decode", "valid"};
constexpr std::size_t kValidAction = 2;
// Whole inputs are held in memory, the result beside them.
constexpr std::size_t kWholeInputLimit = std::size_t{1} << 30;

class TResultOutput final : public TDECFormatOutput {
 public:
  explicit TResultOutput(TStream& stream) : stream_(stream) {}
  void Append(TByteView bytes) override {
    stream_.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  }
  void Restart() override {
    stream_.SetSize(0);
    stream_.SetPosition(0);
  }

 private:
  TStream& stream_;
};

void StreamFormat(const TKitArgs& args, TDECFormatStream& stream) {
  TKitResultStream result;
  TResultOutput output(result.Stream());
  args.ReadInput([&](TByteView piece) { stream.Write(piece, output); });
  stream.Finish(output);
  result.Print(args);
}

TBytes WholeInput(const TKitArgs& args, TDECFormatClass format) {
  TBytes input;
  args.ReadInput([&](TByteView piece) {
    if (input.size() + piece.size() > kWholeInputLimit)
      throw Exception(format->ShortName() + " codes whole inputs only, of at most 1 GiB");
    input.insert(input.end(), piece.begin(), piece.end());
  });
  return input;
}

void RunFormat(const TKitArgs& args) {
  const TDECFormatClass format =
      KitClass(args.Word(0), TDECFamily::Format, &TDECFormat::ClassByName);
  const std::size_t action = NameIndex(args.Word(1), kActions, "format action");
  const bool decode = action == 1;
  if (action != kValidAction) {
    if (const auto stream = OpenFormatStream(format, decode)) return StreamFormat(args, *stream);
  }
  const TBytes input = WholeInput(args, format);
  if (action == kValidAction)
    WriteLine(format->IsValid(TByteView(input)) ? "true" : "false");
  else
    WriteResult(args, decode ? format->Decode(TByteView(input)) : format->Encode(TByteView(input)));
}

const bool kRegistered =
    RegisterKitCommand({"format", "format CLASS encode|decode|valid", 2, 2, {}, {}, RunFormat});

}  // namespace
