/*
 * Splits a command's tokens into positional words, option values and flags, and supplies the
 * conversions, name look-ups, input and output that commands share. The TKitArgs constructor does
 * all the splitting and rejects bad options; afterwards the getters only search the stored lists.
 * HexValue and NumberValue build on Value and pass the text to HexDecode or DecimalNumber. Input
 * bytes come through ReadInput, which Input merely collects, and results leave through
 * WriteResult, WriteNamed or WriteLine. Bad text and unknown names are reported by exceptions.
 */
#include "kit/KitArgs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "dec/cipher/DECCipherBase.h"
#include "dec/format/DECFormatBase.h"
#include "dec/hash/DECHashBase.h"
#include "platform/AsciiText.h"
#include "platform/Console.h"
#include "platform/Exceptions.h"

namespace {

constexpr std::string_view kCommonValueOptions[] = {"--in"};
constexpr std::string_view kCommonFlagOptions[] = {"--raw", "--help"};

// Gives -1 for a character that is no hex digit; callers must test for that before shifting the
// value in.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

[[noreturn]] void RaiseInvalid(std::string_view what, std::string_view text) {
  throw Exception("invalid " + std::string(what) + ": " + std::string(text));
}

}  // namespace

std::string HexEncode(TByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

TBytes HexDecode(std::string_view text, std::string_view what) {
  // Refusing an odd length first keeps text[2 * i + 1] in range. Empty text passes and gives no
  // bytes.
  if (text.size() % 2 != 0) RaiseInvalid(std::string("hexadecimal ") + std::string(what), text);
  TBytes bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) RaiseInvalid(std::string("hexadecimal ") + std::string(what), text);
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

std::uint64_t HexNumber(std::string_view text, std::string_view what) {
  std::string_view digits = text;
  // The prefix is dropped only when something follows it, so a bare "0x" keeps its x and fails as
  // a bad digit.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits.remove_prefix(2);
  // Sixteen digits fill 64 bits exactly, so the shifts below cannot push a set bit out. Leading
  // zeros count toward the limit.
  if (digits.empty() || digits.size() > 16) RaiseInvalid(what, text);
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) RaiseInvalid(what, text);
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::int64_t DecimalNumber(std::string_view text, std::string_view what) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what rejects "12x";
  // the error code covers overflow. A leading space or plus sign is refused too.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    RaiseInvalid(what, text);
  return value;
}

std::string AcceptedNames(std::span<const std::string> names) {
  std::string text = " (accepted: ";
  // Comparing addresses picks out the first element, the only one without a separator in front.
  for (const std::string& name : names) text += (&name == names.data() ? "" : ", ") + name;
  return text + ")";
}

std::size_t NameIndex(std::string_view text, std::span<const char* const> names,
                      std::string_view what) {
  // The first match wins. Callers cast the returned position to an enum, so the order of names
  // carries meaning.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (AsciiSameText(names[i], text)) return i;
  const std::vector<std::string> accepted(names.begin(), names.end());
  throw Exception("unknown " + std::string(what) + " " + std::string(text) +
                  AcceptedNames(accepted));
}

const TDECClassList& FamilyRegistry(TDECFamily family) {
  switch (family) {
    case TDECFamily::Cipher:
      return TDECCipher::ClassList();
    case TDECFamily::Hash:
      return TDECHash::ClassList();
    case TDECFamily::Format:
      break;
  }
  return TDECFormat::ClassList();
}

// The family's own look-up goes first; only its not-registered error leads to the fallback, and
// other exceptions pass through.
TDECClass KitClassByName(const std::string& name, TDECFamily family,
                         const std::function<TDECClass(const std::string&)>& classByName) {
  try {
    return classByName(name);
  } catch (const EDECClassNotRegisteredException& e) {
    const TDECClass known = FindKnownClass(name);
    // The family test keeps a known hash name, for example, from being accepted where a cipher is
    // wanted.
    if (known != nullptr && known->Family == family) return known;
    throw EDECClassNotRegisteredException(e.what() +
                                          AcceptedNames(FamilyRegistry(family).GetClassList()));
  }
}

TKitArgs::TKitArgs(const std::vector<std::string>& tokens,
                   std::span<const std::string_view> valueOptions,
                   std::span<const std::string_view> flagOptions) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    // Tokens without a leading "--", and "--" by itself, are positional, so "-5" is a word.
    if (token.size() < 3 || !token.starts_with("--")) {
      words_.push_back(token);
      wordTokens_.push_back(i);
      continue;
    }
    // Tested before the token is stored, so the first occurrence passes and a second one raises.
    if (Flag(token) || Value(token)) throw Exception("option " + token + " is given twice");
    if (Contains(valueOptions, token) || Contains(kCommonValueOptions, token)) {
      if (i + 1 == tokens.size()) throw Exception("option " + token + " needs a value");
      // The next token is taken as the value without a look at its form, so a value may itself
      // begin with "--". The index moves on here, so the line below records the value's position,
      // not the option's: for CRC32 --in 00 that is 2.
      values_.emplace_back(token, tokens[++i]);
      valueTokens_.push_back(i);
    } else if (Contains(flagOptions, token) || Contains(kCommonFlagOptions, token)) {
      flags_.push_back(token);
    } else {
      throw Exception("unknown option " + token);
    }
  }
}

bool TKitArgs::Flag(std::string_view name) const {
  return std::ranges::find(flags_, name) != flags_.end();
}

std::optional<std::string> TKitArgs::Value(std::string_view name) const {
  for (const auto& [option, value] : values_)
    if (option == name) return value;
  return std::nullopt;
}

std::string TKitArgs::ValueOr(std::string_view name, const std::string& fallback) const {
  return Value(name).value_or(fallback);
}

std::optional<TBytes> TKitArgs::HexValue(std::string_view name) const {
  if (const auto value = Value(name)) return HexDecode(*value, name);
  return std::nullopt;
}

std::optional<std::int64_t> TKitArgs::NumberValue(std::string_view name) const {
  if (const auto value = Value(name)) return DecimalNumber(*value, name);
  return std::nullopt;
}

// Words come first, then option values, so the result need not be ascending. Word indexes beyond
// the words given are skipped. For the tokens a b --progress pw, word 2 is at position 3.
std::vector<std::size_t> TKitArgs::TokenPositions(std::span<const std::size_t> words,
                                                  std::span<const std::string_view> options) const {
  std::vector<std::size_t> positions;
  for (const std::size_t word : words)
    if (word < wordTokens_.size()) positions.push_back(wordTokens_[word]);
  for (std::size_t v = 0; v < values_.size(); ++v)
    if (Contains(options, values_[v].first)) positions.push_back(valueTokens_[v]);
  return positions;
}

TBytes TKitArgs::Input() const {
  TBytes input;
  ReadInput([&](TByteView piece) { input.insert(input.end(), piece.begin(), piece.end()); });
  return input;
}

void TKitArgs::ReadInput(const std::function<void(TByteView)>& consume) const {
  // With --in, standard input is not touched, and consume runs once even for an empty value; empty
  // standard input does not call it at all.
  if (const auto in = HexValue("--in")) return consume(*in);
  std::vector<std::uint8_t> buffer(1 << 16);
  // The buffer is reused for the next read, so consume must copy whatever it wants to keep.
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), stdin))
    consume(TByteView(buffer.data(), n));
  // fread returns 0 at the end of input and on failure alike; this tells them apart. Pieces read
  // before a failure have already been consumed.
  if (std::ferror(stdin)) throw EInOutError("I/O error reading standard input");
}

void WriteResult(const TKitArgs& args, TByteView bytes) {
  if (args.Raw())
    ConsoleWrite(AsRaw(bytes));
  else
    WriteLine(HexEncode(bytes));
}

void WriteNamed(std::string_view name, TByteView bytes) {
  WriteLine(std::string(name) + "=" + HexEncode(bytes));
}

void WriteLine(std::string_view text) { ConsoleWriteLine(text); }
