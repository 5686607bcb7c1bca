// encrypt IN OUT PASSWORD [options]: a container of any sub-format, written by
// Morvex4X_EncodeFile from the defaults of the sub-format with the options applied.

#include <cstdio>
#include <limits>

#include "container/MorvexEncodeFile.h"
#include "dec/cipher/DECCipherBase.h"
#include "dec/hash/DECHashBase.h"
#include "kit/KitCommand.h"
#include "kit/KitContainerOptions.h"
#include "platform/Exceptions.h"

namespace {

// Named casts a position in this list to TCipherMode, so the entries must stay in the order of the
// enum's values. The same holds for the padding, Yes/No/Auto and name policy lists below.
constexpr const char* kModes[] = {"cmCTSx", "cmCBCx", "cmCFB8", "cmCFBx", "cmOFB8",
                                  "cmOFBx", "cmCFS8", "cmCFSx", "cmECBx", "cmGCM"};
constexpr const char* kPaddings[] = {"pmNone",       "pmPKCS5",    "pmPKCS7",
                                     "pmANSI_X9_23", "pmISO10126", "pmISO7816"};
// TKdfVersion by its names, then the same kinds as the kdf command names them.
constexpr const char* kKdfs[] = {"kvUnknown", "kvKdf1", "kvKdf2", "kvKdf3", "kvKdfx", "kvPbkdf2",
                                 "KDF1",      "KDF2",   "KDF3",   "KDFx",   "PBKDF2"};
// The number of kv names at the front of kKdfs; positions from here on are the second spellings,
// which ParametersOf maps back.
constexpr std::size_t kKdfVersionCount = 6;
constexpr const char* kYesNoAuto[] = {"Yes", "No", "Auto"};
constexpr const char* kNamePolicies[] = {"fpExpose", "fpEncryptWithUserKey", "fpHide"};

// Reads a decimal option and checks it against both ends inclusive. The option must be present,
// because the optional is dereferenced unchecked; callers test Value first or sit behind such a
// test.
std::int64_t Bounded(const TKitArgs& args, std::string_view option, std::int64_t low,
                     std::int64_t high) {
  const std::int64_t value = *args.NumberValue(option);
  if (value < low || value > high)
    throw Exception::CreateFmt("%s must be between %lld and %lld", std::string(option).c_str(),
                               static_cast<long long>(low), static_cast<long long>(high));
  return value;
}

// The limits are those of the target type, so the cast loses nothing. Negative numbers pass this
// check.
std::int32_t Int32Option(const TKitArgs& args, std::string_view option) {
  return static_cast<std::int32_t>(Bounded(args, option, std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));
}

template <typename Enum>
Enum Named(const TKitArgs& args, std::string_view option, std::span<const char* const> names) {
  // Dropping the two leading dashes makes the error read "unknown mode ..." rather than "unknown
  // --mode ...".
  return static_cast<Enum>(NameIndex(*args.Value(option), names, option.substr(2)));
}

// Takes the defaults of the chosen sub-format and overwrites only what the command line names. The
// version has to be settled first, since the defaults depend on it; an option that is not given
// leaves its default standing.
TMV4Parameters ParametersOf(const TKitArgs& args) {
  const auto version = args.Value("--version")
                           ? static_cast<TMv4FormatVersion>(Bounded(args, "--version", 0, 5))
                           : fvMv51;
  TMV4Parameters p = Morvex4X_GetDefaultParameters(version);
  if (const auto name = args.Value("--cipher"))
    p.CipherClass =
        KitClass<TDECCipherClassDesc>(*name, TDECFamily::Cipher, &TDECCipher::ClassByName);
  if (const auto name = args.Value("--hash"))
    p.HashClass = KitClass<TDECHashClassDesc>(*name, TDECFamily::Hash, &TDECHash::ClassByName);
  if (args.Value("--mode")) p.CipherMode = Named<TCipherMode>(args, "--mode", kModes);
  if (args.Value("--padding")) p.PaddingMode = Named<TPaddingMode>(args, "--padding", kPaddings);
  if (const auto kdf = args.Value("--kdf")) {
    const std::size_t index = NameIndex(*kdf, kKdfs, "kdf");
    // Both spellings end at the same enum value. "kvKdf1" is at position 1 and is used as it is;
    // "KDF1" is at 6 and becomes 6 - 6 + 1 = 1; "PBKDF2" at 10 becomes 5, like "kvPbkdf2". The + 1
    // steps over kvUnknown, which has no second spelling.
    p.KDF =
        static_cast<TKdfVersion>(index < kKdfVersionCount ? index : index - kKdfVersionCount + 1);
  }
  if (args.Value("--iterations")) p.PBKDF_Iterations = Int32Option(args, "--iterations");
  if (args.Value("--iv-size")) p.IVSizeInBytes = Int32Option(args, "--iv-size");
  if (const auto filler = args.Value("--filler")) {
    const std::uint64_t value = HexNumber(*filler, "filler");
    // HexNumber accepts up to 16 digits, so without this check a filler such as 1FF would be cut
    // to FF by the cast.
    if (value > 0xFF) throw Exception("invalid filler: " + *filler);
    p.IVFillByte = static_cast<std::uint8_t>(value);
  }
  if (args.Value("--seed-size")) p.SeedSize = Int32Option(args, "--seed-size");
  if (args.Value("--gcm-tag"))
    p.GCMAuthTagSizeInBytes = static_cast<std::uint8_t>(Bounded(args, "--gcm-tag", 0, 255));
  if (args.Value("--compress"))
    p.ShouldBeZLibCompressed = Named<TYesNoAuto>(args, "--compress", kYesNoAuto);
  if (args.Value("--name"))
    p.ContainFileOrigName = Named<TMv4FileNamePolicy>(args, "--name", kNamePolicies);
  // These flags can only switch a field on; without them the sub-format's default stays.
  if (args.Flag("--orig-size")) p.ContainFileOrigSize = true;
  if (args.Flag("--orig-date")) p.ContainFileOrigDate = true;
  if (const auto archive = args.Value("--archive")) p.SevenZipAlgo = StringToGUID(*archive);
  return p;
}

constexpr const char* kStates[] = {"Started", "Processing", "Finished"};

// One line per report on standard error: task, state, position and size.
void PrintProgress(std::int64_t size, std::int64_t pos, const std::string& task,
                   TMvProgressState state) {
  // The remainder keeps a state value above 2 inside the three-entry table.
  std::fprintf(stderr, "%s: %s %lld/%lld\n", task.c_str(), kStates[static_cast<int>(state) % 3],
               static_cast<long long>(pos), static_cast<long long>(size));
}

void RunEncrypt(const TKitArgs& args) {
  // The options are evaluated before the password is obtained, so a bad option ends the command
  // first.
  const TMV4Parameters params = ParametersOf(args);
  const std::string password = KitPassword(args.Word(2), true);
  Morvex4X_EncodeFile(
      args.Word(0), args.Word(1), password, params,
      args.Flag("--progress") ? TMvProgressEvent(PrintProgress) : TMvProgressEvent());
}

// Each option ParametersOf asks for has to be listed here or among the flags; TKitArgs refuses the
// others as unknown.
constexpr std::string_view kValueOptions[] = {
    "--version", "--cipher", "--hash",      "--mode",    "--padding",  "--kdf",  "--iterations",
    "--iv-size", "--filler", "--seed-size", "--gcm-tag", "--compress", "--name", "--archive"};
constexpr std::string_view kFlagOptions[] = {"--orig-size", "--orig-date", "--progress"};
// The registration below receives a pointer into this string, so it is a namespace-scope object
// and stands before kRegistered: objects in one source file are initialised in order of
// declaration.
const std::string kUsage =
    std::string(
        "encrypt IN OUT PASSWORD [--version 0..5] [--cipher C] [--hash H] [--mode M] [--padding "
        "P]\n"
        "        [--kdf kvKdf1|...|kvPbkdf2|KDF1|...|PBKDF2] [--iterations N] [--iv-size N]\n"
        "        [--filler HH] [--seed-size N] [--gcm-tag N]\n"
        "        [--compress Yes|No|Auto] [--name fpExpose|fpHide|fpEncryptWithUserKey]\n"
        "        [--orig-size] [--orig-date] [--archive GUID] [--progress]\n") +
    kKitPasswordNote;
// Counts positional words from 0, so 2 is PASSWORD wherever options stand between the words.
constexpr std::size_t kPasswordWord[] = {2};
const bool kRegistered = RegisterKitCommand(
    {"encrypt", kUsage.c_str(), 3, 3, kValueOptions, kFlagOptions, RunEncrypt, kPasswordWord});

}  // namespace
