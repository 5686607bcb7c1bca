#include "util/MorvexSevenZipUtils.h"

#include <cstdio>

#include "platform/ByteOrder.h"
#include "platform/Exceptions.h"

namespace {

struct ArchiveFormat {
  const char* Identifier;
  const char* Extension;
};

constexpr ArchiveFormat kArchiveFormats[] = {
    {"{23170F69-40C1-278A-1000-000110010000}", ".zip"},
    {"{23170F69-40C1-278A-1000-000110020000}", ".bz2"},
    {"{23170F69-40C1-278A-1000-000110070000}", ".7z"},
    {"{23170F69-40C1-278A-1000-0001100C0000}", ".xz"},
    {"{23170F69-40C1-278A-1000-000110E60000}", ".wim"},
    {"{23170F69-40C1-278A-1000-000110EE0000}", ".tar"},
    {"{23170F69-40C1-278A-1000-000110EF0000}", ".gz"},
};

const ArchiveFormat* FindFormat(const TGUID& format) {
  for (const ArchiveFormat& f : kArchiveFormats)
    if (StringToGUID(f.Identifier) == format) return &f;
  return nullptr;
}

[[noreturn]] void RaiseNotImplemented() {
  throw Exception("7zip-Pack/Unpack is not implemented for this Operating System.");
}

}  // namespace

TGUID StringToGUID(const std::string& text) {
  unsigned d1 = 0, d2 = 0, d3 = 0, d4[8] = {};
  int consumed = 0;
  if (text.size() != 38 ||
      std::sscanf(text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}%n", &d1, &d2, &d3, &d4[0],
                  &d4[1], &d4[2], &d4[3], &d4[4], &d4[5], &d4[6], &d4[7], &consumed) != 11 ||
      consumed != 38)
    throw EConvertError(FormatText("'%s' is not a valid GUID value", text.c_str()));
  TGUID guid{};
  StoreLE32(guid.data(), d1);
  StoreLE16(guid.data() + 4, static_cast<std::uint16_t>(d2));
  StoreLE16(guid.data() + 6, static_cast<std::uint16_t>(d3));
  for (int i = 0; i < 8; ++i) guid[8 + i] = static_cast<std::uint8_t>(d4[i]);
  return guid;
}

std::string GUIDToString(const TGUID& g) {
  return FormatText("{%.8X-%.4X-%.4X-%.2X%.2X-%.2X%.2X%.2X%.2X%.2X%.2X}", LoadLE32(g.data()),
                    static_cast<unsigned>(LoadLE16(g.data() + 4)),
                    static_cast<unsigned>(LoadLE16(g.data() + 6)), g[8], g[9], g[10], g[11], g[12],
                    g[13], g[14], g[15]);
}

void SevenZipFolder(const std::string&, const std::string&, const TGUID&, const TMvProgressEvent&) {
  RaiseNotImplemented();
}

void SevenZipExtract(const std::string&, const std::string&, const TGUID&,
                     const TMvProgressEvent&) {
  RaiseNotImplemented();
}

bool SevenZip_IsKnownAlgo(const TGUID& format) { return FindFormat(format) != nullptr; }

std::string SevenZip_GetExtFromAlgo(const TGUID& format, const std::string& defaultExtension) {
  const ArchiveFormat* f = FindFormat(format);
  return f != nullptr ? f->Extension : defaultExtension;
}
