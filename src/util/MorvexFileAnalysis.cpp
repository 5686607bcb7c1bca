/*
 * Judges a file by its name or by its bytes, and turns byte counts into text. The name test looks
 * only at the extension and opens nothing. The entropy measurement has two layers: the overload
 * that takes a file name opens the file and hands its stream to the other one, which counts byte
 * values piece by piece and calls back after each piece. That callback turns the running total
 * into one progress report per chunk.
 */
#include "util/MorvexFileAnalysis.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "dec/core/DECSecretBytes.h"
#include "platform/AsciiText.h"
#include "platform/Stream.h"

namespace {

constexpr std::string_view kCompressedExtensions[] = {
    ".zip",  ".7z",     ".rar",  ".gz",   ".xz",   ".bz2",  ".tgz",  ".zst",  ".cab",  ".docx",
    ".docm", ".dotx",   ".dotm", ".xlsx", ".xlsm", ".xlam", ".pptx", ".pptm", ".potx", ".potm",
    ".vsdx", ".odt",    ".ods",  ".odp",  ".odg",  ".ott",  ".ots",  ".otp",  ".oxt",  ".mp3",
    ".aac",  ".flac",   ".ogg",  ".wma",  ".mp4",  ".webm", ".mkv",  ".avi",  ".wmv",  ".png",
    ".gif",  ".jpg",    ".jpeg", ".jfif", ".webp", ".svgz", ".epub", ".jar",  ".apk",  ".kmz",
    ".xpi",  ".war",    ".ear",  ".appx", ".msix", ".ipa",  ".cb7",  ".cba",  ".cbr",  ".cbt",
    ".cbz",  ".pkpass", ".azw",  ".azw3", ".kfx"};

constexpr const char* kUnits[] = {"Bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB", "ZiB", "YiB"};
constexpr std::int64_t kEntropyChunk = 4096;
// A piece is 1 MiB, a whole number of chunks, so only the last piece can end in a partial chunk.
constexpr std::int64_t kEntropyReadSize = 256 * kEntropyChunk;

}  // namespace

bool IsCompressedFileType(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  const std::string_view name =
      std::string_view(fileName).substr(slash == std::string::npos ? 0 : slash + 1);
  // Searching only the name part ignores dots in folders: "a.zip/readme" has no extension, while
  // "x.tar.gz" gives ".gz".
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  for (std::string_view known : kCompressedExtensions)
    if (AsciiSameText(known, extension)) return true;
  return false;
}

std::int64_t ShannonEntropyChunks(std::int64_t size) {
  // Rounds up: 4096 bytes are 1 chunk, 4097 are 2, and 0 are none.
  return (size + kEntropyChunk - 1) / kEntropyChunk;
}

long double ShannonEntropy(TStream& in, std::int64_t size,
                           const std::function<bool(std::int64_t)>& counted) {
  std::uint64_t counts[256] = {};
  // Read in large pieces and counted into four tables in turn (successive equal bytes then
  // do not wait for each other's increments).
  TSecretBytes buffer(static_cast<std::size_t>(std::min(size, kEntropyReadSize)));
  std::int64_t position = 0;
  while (position < size) {
    const std::int64_t n = std::min(size - position, kEntropyReadSize);
    in.ReadBuffer(buffer.data(), n);
    // Zeroed for each piece, so 32 bits are enough: a piece adds at most 1048576 counts before
    // they go into the 64-bit totals.
    std::uint32_t tables[4][256] = {};
    const std::uint8_t* bytes = buffer.data();
    std::int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
      ++tables[0][bytes[i]];
      ++tables[1][bytes[i + 1]];
      ++tables[2][bytes[i + 2]];
      ++tables[3][bytes[i + 3]];
    }
    for (; i < n; ++i) ++tables[0][bytes[i]];
    for (int v = 0; v < 256; ++v)
      counts[v] += std::uint64_t{tables[0][v]} + tables[1][v] + tables[2][v] + tables[3][v];
    position += n;
    if (!counted(ShannonEntropyChunks(position))) break;
  }
  long double entropy = 0;
  for (std::uint64_t count : counts) {
    // An absent value adds nothing, and log2(0) would turn the sum into NaN. Two values of equal
    // count have p = 0.5 and give 1 bit; 256 of equal count give 8.
    if (count == 0) continue;
    const long double p = static_cast<long double>(count) / static_cast<long double>(size);
    entropy -= p * std::log2(p);
  }
  return entropy;
}

long double ShannonEntropy(const std::string& fileName, const TMvProgressEvent& onProgress) {
  TFileStream in(fileName, TFileMode::fmOpenRead);
  const std::int64_t size = in.Size();
  const std::int64_t chunks = ShannonEntropyChunks(size);
  const auto report = [&](std::int64_t pos, TMvProgressState state) {
    if (onProgress) onProgress(chunks, pos, "Calc shannon entropy", state);
  };
  report(0, TMvProgressState::Started);
  // One callback can cover up to 256 new chunks; this count lasts between callbacks, so each chunk
  // is reported once and in order.
  std::int64_t reported = 0;
  const long double entropy = ShannonEntropy(in, size, [&](std::int64_t counted) {
    while (reported < counted) report(++reported, TMvProgressState::Processing);
    return true;
  });
  report(chunks, TMvProgressState::Finished);
  return entropy;
}

std::string FormatByteSize(std::int64_t value) {
  // A unit is left only when the value exceeds the next one's size: 1024 stays in Bytes, while
  // 1536 moves to KiB and is divided to 1.5.
  int unit = 0;
  const auto v = static_cast<long double>(value);
  while (unit + 1 < static_cast<int>(std::size(kUnits)) && v > std::pow(1024.0L, unit + 1)) ++unit;
  char text[64];
  std::snprintf(text, sizeof text, "%.2Lf", v / std::pow(1024.0L, unit));
  // "###0.##": drop trailing zeros and a trailing separator, use the locale's separator.
  std::string number = text;
  const auto point = number.find('.');
  if (point != std::string::npos) {
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    if (number.find('.') != std::string::npos)
      number.replace(point, 1, std::localeconv()->decimal_point);
  }
  if (number == "-0") number = "0";
  return number + " " + kUnits[unit];
}
