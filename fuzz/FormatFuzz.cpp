// Every registered text format and the unregistered aliases: decoding and validation of
// arbitrary text, and the round trip through encoding where it is exact for every input.
// The first input byte chooses the format, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "dec/format/DECFormat.h"

namespace {

std::vector<TDECFormatClass> AllFormats() {
  std::vector<TDECFormatClass> formats;
  for (const auto& entry : TDECFormat::ClassList().Entries())
    formats.push_back(static_cast<TDECFormatClass>(entry.second));
  for (TDECFormatClass alias :
       {&TFormat_Base16::ClassDesc, &TFormat_Base16L::ClassDesc, &TFormat_MIME32::ClassDesc,
        &TFormat_MIME64::ClassDesc, &TFormat_PGP::ClassDesc})
    formats.push_back(alias);
  return formats;
}

// UTF-8 text and the byte swaps accept only some inputs for encoding.
bool RoundTripsEveryInput(TDECFormatClass format) {
  return !format->InheritsFrom(&TFormat_UTF8::ClassDesc) &&
         !format->InheritsFrom(&TFormat_BigEndian16::ClassDesc) &&
         !format->InheritsFrom(&TFormat_BigEndian32::ClassDesc) &&
         !format->InheritsFrom(&TFormat_BigEndian64::ClassDesc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpLibraryAsTheToolsDo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<TDECFormatClass> formats = AllFormats();
  if (size == 0) return 0;
  TDECFormatClass format = formats[data[0] % formats.size()];
  TByteView text(data + 1, size - 1);

  RefusalIsFine([&] { format->Decode(text); });
  RefusalIsFine([&] { format->IsValid(text); });
  RefusalIsFine([&] { format->IsValid(text.data(), static_cast<std::int32_t>(text.size())); });
  if (RoundTripsEveryInput(format)) {
    TBytes encoded = format->Encode(text);
    FuzzCheck(format->IsValid(encoded), "encoded text is valid");
    TBytes decoded = format->Decode(encoded);
    FuzzCheck(decoded == TBytes(text.begin(), text.end()), "decoding undoes encoding");
  }
  return 0;
}
