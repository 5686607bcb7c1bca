// crc TYPE: a CRC of the input, for a TCRCType name or CRC32 (the standard CRC-32).

#include <algorithm>

#include "dec/core/DECCRC.h"
#include "kit/KitCommand.h"
#include "platform/AsciiText.h"
#include "platform/Format.h"

namespace {

// Rounds the bit count up to whole hex digits and fills with zeros to that width: 5 bits give (5 +
// 3) / 4 = 2 digits, 32 bits give 8.
std::string HexDigits(std::uint32_t value, std::uint32_t bits) {
  return FormatText("%0*x", static_cast<int>((bits + 3) / 4), value);
}

std::uint32_t Crc32Of(TByteView data) {
  std::uint32_t crc = 0;
  for (std::size_t done = 0; done < data.size();) {
    // The length is passed as 32 bits, so pieces of at most 1 GiB keep the cast lossless; crc
    // carries the state from piece to piece.
    const std::size_t piece = std::min<std::size_t>(data.size() - done, 1u << 30);
    crc = CRC32(crc, data.data() + done, static_cast<std::uint32_t>(piece));
    done += piece;
  }
  return crc;
}

void RunCrc(const TKitArgs& args) {
  const std::string& name = args.Word(0);
  if (AsciiSameText(name, "CRC32")) {
    WriteLine(HexDigits(Crc32Of(args.Input()), 32));
    return;
  }
  const char* names[CRCTypeCount];
  // The list is filled in enum order, so the position NameIndex returns converts straight back to
  // a TCRCType.
  for (int i = 0; i < CRCTypeCount; ++i) names[i] = CRCTypeName(static_cast<TCRCType>(i));
  const auto type = static_cast<TCRCType>(NameIndex(name, names, "CRC type"));
  TCRCDef def{};
  CRCInit(def, type);
  const TBytes input = args.Input();
  WriteLine(HexDigits(CRCCode(def, input.data(), input.size()), def.Bits));
}

const bool kRegistered =
    RegisterKitCommand({"crc", "crc TYPE (a TCRCType name, or CRC32)", 1, 1, {}, {}, RunCrc});

}  // namespace
