#pragma once
// What every morvex-kit command file uses: the parsed words and options of its command
// line, the input bytes, hex conversions, name look-ups and the result output.
//
// A command line is `morvex-kit WORD [positional words] [options]`; options may stand
// anywhere after WORD. Every command knows the common options --in HEX (the input bytes
// instead of standard input), --raw (write the result bytes themselves) and --help; a
// command declares its own value options ("--base HEX") and flag options ("--legacy") in
// its TKitCommand (KitCommand.h). Every failure is an exception; the kit prints
// "ERROR: <message>" on standard error and ends with exit status 1.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dec/core/DECBaseClass.h"
#include "dec/core/DECTypes.h"

// Lowercase hexadecimal of Bytes.
std::string HexEncode(TByteView bytes);
// Hexadecimal text (either case, an even number of digits, possibly none) as bytes; raises
// "invalid hexadecimal <what>: <text>".
TBytes HexDecode(std::string_view text, std::string_view what);
// A number written in hexadecimal (1 to 16 digits, an optional 0x in front).
std::uint64_t HexNumber(std::string_view text, std::string_view what);
// A signed decimal number; raises "invalid <what>: <text>".
std::int64_t DecimalNumber(std::string_view text, std::string_view what);

// " (accepted: A, B, ...)": what an error about an unknown name adds.
std::string AcceptedNames(std::span<const std::string> names);
// The position of Text among Names, compared ignoring ASCII case; raises
// "unknown <what> <text> (accepted: ...)". Suits the enumerations written by name (cmCBCx,
// pmPKCS7, ...).
std::size_t NameIndex(std::string_view text, std::span<const char* const> names,
                      std::string_view what);

// The registry of a family's classes.
const TDECClassList& FamilyRegistry(TDECFamily family);

// A class of one family by name: first the family's ClassByName (short names, full names),
// then any known class of the family by its full name, so unregistered classes such as
// TCipher_Rijndael stay reachable. Raises the ClassByName error, with the registered names,
// when both fail.
TDECClass KitClassByName(const std::string& name, TDECFamily family,
                         const std::function<TDECClass(const std::string&)>& classByName);
// The same, typed: KitClass(name, TDECFamily::Format, &TDECFormat::ClassByName) gives a
// TDECFormatClass.
template <typename Desc>
const Desc* KitClass(const std::string& name, TDECFamily family,
                     const Desc* (*classByName)(const std::string&)) {
  return static_cast<const Desc*>(KitClassByName(
      name, family, [classByName](const std::string& n) -> TDECClass { return classByName(n); }));
}

class TKitArgs {
 public:
  // Tokens are the words after the command word. Unknown options, missing option values and
  // repeated options raise.
  TKitArgs(const std::vector<std::string>& tokens, std::span<const std::string_view> valueOptions,
           std::span<const std::string_view> flagOptions);

  // The positional words.
  std::size_t WordCount() const { return words_.size(); }
  const std::string& Word(std::size_t index) const { return words_.at(index); }

  bool Flag(std::string_view name) const;
  std::optional<std::string> Value(std::string_view name) const;
  std::string ValueOr(std::string_view name, const std::string& fallback) const;
  // The option's value as hexadecimal bytes.
  std::optional<TBytes> HexValue(std::string_view name) const;
  // The option's value as a decimal number.
  std::optional<std::int64_t> NumberValue(std::string_view name) const;

  bool Raw() const { return Flag("--raw"); }
  bool Help() const { return Flag("--help"); }
  // The --in bytes, or everything on standard input.
  TBytes Input() const;
  // The same bytes handed to Consume piece by piece, so that no more than one piece of
  // standard input is held at a time.
  void ReadInput(const std::function<void(TByteView)>& consume) const;

  // The positions among the tokens of the words at Words and of the values of Options.
  std::vector<std::size_t> TokenPositions(std::span<const std::size_t> words,
                                          std::span<const std::string_view> options) const;

 private:
  std::vector<std::string> words_;
  std::vector<std::size_t> wordTokens_;  // the token position of each word
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::size_t> valueTokens_;  // the token position of each value
  std::vector<std::string> flags_;
};

// The result: lowercase hexadecimal and a line break, or with --raw the bytes themselves.
void WriteResult(const TKitArgs& args, TByteView bytes);
// A further value: "name=HEX" and a line break.
void WriteNamed(std::string_view name, TByteView bytes);
// A result that is text (a name, a number, true/false) and a line break.
void WriteLine(std::string_view text);
