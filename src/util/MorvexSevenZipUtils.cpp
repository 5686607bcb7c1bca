/*
 * Turns a 16-byte format identifier into what the pack and unpack routines need: a file extension
 * and, for formats that hold a folder tree, an archive kind. One constant table answers these
 * questions, through a linear search that parses the textual identifiers as it goes. Packing and
 * unpacking raise different exceptions for an unsuitable format; both decide that before handing
 * over to PackFolder or ExtractArchive.
 */
#include "util/MorvexSevenZipUtils.h"

#include <cstdio>
#include <optional>

#include "platform/ByteOrder.h"
#include "util/MorvexArchiveExtract.h"
#include "util/MorvexArchiveKind.h"
#include "util/MorvexArchivePack.h"

namespace {

struct ArchiveFormat {
  const char* Identifier;
  const char* Extension;
  // Empty for the formats that hold a single stream (gzip, BZip2, xz) or that libarchive
  // can neither write nor read (WIM).
  std::optional<TArchiveKind> Tree;
};

// Identifiers must stay well-formed: a bad one makes StringToGUID raise from each lookup that gets
// as far as its row.
const ArchiveFormat kArchiveFormats[] = {
    {"{23170F69-40C1-278A-1000-000110010000}", ".zip", TArchiveKind::Zip},
    {"{23170F69-40C1-278A-1000-000110020000}", ".bz2", std::nullopt},
    {"{23170F69-40C1-278A-1000-000110070000}", ".7z", TArchiveKind::SevenZip},
    {"{23170F69-40C1-278A-1000-0001100C0000}", ".xz", std::nullopt},
    {"{23170F69-40C1-278A-1000-000110E60000}", ".wim", std::nullopt},
    {"{23170F69-40C1-278A-1000-000110EE0000}", ".tar", TArchiveKind::Tar},
    {"{23170F69-40C1-278A-1000-000110EF0000}", ".gz", std::nullopt},
};

const ArchiveFormat* FindFormat(const TGUID& format) {
  for (const ArchiveFormat& f : kArchiveFormats)
    if (StringToGUID(f.Identifier) == format) return &f;
  return nullptr;
}

TArchiveKind PackableKind(const TGUID& format) {
  const ArchiveFormat* f = FindFormat(format);
  if (f == nullptr || !f->Tree)
    throw Exception::CreateFmt("Folders cannot be packed in the %s format",
                               SevenZip_GetExtFromAlgo(format, ".pack").c_str());
  return *f->Tree;
}

}  // namespace

TGUID StringToGUID(const std::string& text) {
  unsigned d1 = 0, d2 = 0, d3 = 0, d4[8] = {};
  int consumed = 0;
  // Length 38 is 32 hex digits, four hyphens and two braces. A wrong closing brace still yields 11
  // conversions, but %n is then not reached and consumed stays 0, so the count alone is not
  // enough.
  if (text.size() != 38 ||
      std::sscanf(text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}%n", &d1, &d2, &d3, &d4[0],
                  &d4[1], &d4[2], &d4[3], &d4[4], &d4[5], &d4[6], &d4[7], &consumed) != 11 ||
      consumed != 38)
    throw EConvertError(FormatText("'%s' is not a valid GUID value", text.c_str()));
  TGUID guid{};
  // "{23170F69-40C1-278A-1000-...}" is stored as 69 0F 17 23, C1 40, 8A 27, then 10 00 and the
  // rest in text order.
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

// The kind is discarded; only the exception matters.
void SevenZip_CheckPackable(const TGUID& format) { PackableKind(format); }

void SevenZipFolder(const std::string& folder, const std::string& archiveFile, const TGUID& format,
                    const TMvProgressEvent& onProgress) {
  PackFolder(folder, archiveFile, PackableKind(format), onProgress);
}

void SevenZipExtract(const std::string& archiveFile, const std::string& folder, const TGUID& format,
                     const TMvProgressEvent& onProgress) {
  const ArchiveFormat* f = FindFormat(format);
  if (f == nullptr || !f->Tree)
    throw EArchiveNotReadable(FormatText("Archives of the %s format cannot be unpacked here",
                                         SevenZip_GetExtFromAlgo(format, ".pack").c_str()));
  ExtractArchive(archiveFile, folder, *f->Tree, onProgress);
}

// Wider than packable: the .wim and .gz rows give true here, yet SevenZip_CheckPackable raises for
// them.
bool SevenZip_IsKnownAlgo(const TGUID& format) { return FindFormat(format) != nullptr; }

std::string SevenZip_GetExtFromAlgo(const TGUID& format, const std::string& defaultExtension) {
  const ArchiveFormat* f = FindFormat(format);
  return f != nullptr ? f->Extension : defaultExtension;
}
