// hash, hmac and kdf over the hash classes.

#include <limits>

#include "container/MorvexStreamHMAC.h"
#include "dec/hash/DECHash.h"
#include "dec/hash/algorithms/HashRounds.h"
#include "dec/hash/algorithms/HashSapphire.h"
#include "kit/KitCommand.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace {

TDECHashClass HashClassOf(const std::string& name) {
  return KitClass<TDECHashClassDesc>(name, TDECFamily::Hash, &TDECHash::ClassByName);
}

// A decimal option in 0..Max, when given.
std::optional<std::int64_t> BoundedNumber(const TKitArgs& args, std::string_view option,
                                          std::int64_t max) {
  const std::optional<std::int64_t> value = args.NumberValue(option);
  // An option that is not given passes through as an empty optional, which lets callers tell it
  // from an explicit 0.
  if (value && (*value < 0 || *value > max))
    throw Exception::CreateFmt("%s must be between 0 and %lld", std::string(option).c_str(),
                               static_cast<long long>(max));
  return value;
}

// The selectable output length of the classes that have one; false for the others.
bool SetOutputSize(TDECHash& hash, std::uint32_t size) {
  if (auto* sapphire = dynamic_cast<THash_Sapphire*>(&hash)) {
    sapphire->SetRequestedDigestSize(size);
    return true;
  }
  if (auto* shake = dynamic_cast<THash_ShakeBase*>(&hash)) {
    // Checked before the narrowing below, where 65536 would turn into 0.
    if (size > std::numeric_limits<std::uint16_t>::max())
      throw Exception("--size of a SHAKE class is at most 65535");
    shake->SetHashSize(static_cast<std::uint16_t>(size));
    return true;
  }
  return false;
}

constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

// The digest of the input as CalcBytes gives it, read piece by piece. With final bits set the
// last byte of the input is the partial byte: each piece keeps its last byte back until the
// next piece shows it was not the last.
TBytes StreamedDigest(const TKitArgs& args, TDECHash& hash) {
  // True only for a class that supports partial bytes and has a nonzero final length set, so
  // SetFinalByteLength has to be called before this function.
  const bool finalBits = dynamic_cast<TDECHashBit*>(&hash) != nullptr &&
                         static_cast<TDECHashBit&>(hash).FinalByteLength() != 0;
  std::optional<std::uint8_t> held;
  hash.Init();
  args.ReadInput([&](TByteView piece) {
    if (!finalBits) return hash.Calc(piece.data(), static_cast<std::int32_t>(piece.size()));
    // An empty piece has no last byte to hold, and size() - 1 would wrap around.
    if (piece.empty()) return;
    // The byte held so far was not the last after all, so it is hashed ahead of the new piece.
    // With pieces AA BB and CC DD, the first call hashes AA and holds BB; the second hashes BB,
    // then CC, and holds DD.
    if (held) hash.Calc(&*held, 1);
    hash.Calc(piece.data(), static_cast<std::int32_t>(piece.size() - 1));
    held = piece.back();
  });
  // The partial byte goes in through SetPaddingByte instead of Calc, and before Done, which
  // completes the digest. With empty input nothing is held, and a padding byte set by RunHash is
  // left alone.
  if (held) hash.SetPaddingByte(*held);
  hash.Done();
  return hash.DigestAsBytes();
}

// Configures the hash object first and digests last, because StreamedDigest reads the final bit
// length at its start. A setting the class does not support raises an error instead of being
// ignored, so a digest is never printed under a wrong assumption about its parameters.
void RunHash(const TKitArgs& args) {
  const TDECHashClass cls = HashClassOf(args.Word(0));
  const auto hash = CreateHash(cls);
  const std::string name = cls->Name;
  // The upper limit is the largest 32-bit value, so the cast to uint32_t below is lossless.
  if (const auto rounds = BoundedNumber(args, "--rounds", 0xFFFFFFFF)) {
    auto* withRounds = dynamic_cast<IDECHashRounds*>(hash.get());
    if (withRounds == nullptr) throw Exception(name + " has no rounds");
    withRounds->SetRounds(static_cast<std::uint32_t>(*rounds));
  }
  if (const auto size = BoundedNumber(args, "--size", 0xFFFFFFFF)) {
    if (!SetOutputSize(*hash, static_cast<std::uint32_t>(*size)))
      throw Exception(name + " has no selectable size");
  }
  if (const auto bits = BoundedNumber(args, "--final-bits", 0xFF)) {
    auto* bitHash = dynamic_cast<TDECHashBit*>(hash.get());
    if (bitHash == nullptr) throw Exception(name + " takes no final bits");
    bitHash->SetFinalByteLength(static_cast<std::uint8_t>(*bits));
  }
  if (const auto padding = args.Value("--padding-byte")) {
    // This option is hexadecimal while the other three are decimal: --padding-byte 10 means 16.
    const std::uint64_t value = HexNumber(*padding, "padding byte");
    if (value > 0xFF) throw Exception("invalid padding byte: " + *padding);
    hash->SetPaddingByte(static_cast<std::uint8_t>(value));
  }
  WriteResult(args, StreamedDigest(args, *hash));
}

void RunHmac(const TKitArgs& args) {
  const TDECHashClass cls = HashClassOf(args.Word(0));
  const std::optional<TBytes> key = args.HexValue("--key");
  // Only a missing option is refused; an empty --key value decodes to a key of zero bytes.
  if (!key) throw Exception("hmac needs --key HEX");
  TStreamHMAC hmac(cls, *key);
  args.ReadInput([&](TByteView piece) {
    // The message is fed to the inner hash piece by piece, so its length is not bound by memory;
    // Finish then gives the result to print.
    hmac.Inner().Calc(piece.data(), static_cast<std::int32_t>(piece.size()));
  });
  WriteResult(args, hmac.Finish());
}

// The enumerators and kKdfNames must keep the same order, as RunKdf casts between positions and
// values both ways.
enum class TKdf { KDF1, KDF2, KDF3, KDFx, MGF1, MGFx, PBKDF2 };
constexpr const char* kKdfNames[] = {"KDF1", "KDF2", "KDF3", "KDFx", "MGF1", "MGFx", "PBKDF2"};

void RunKdf(const TKitArgs& args) {
  const auto kdf = static_cast<TKdf>(NameIndex(args.Word(0), kKdfNames, "key derivation"));
  // Taken from the table rather than the command line, so messages show one spelling: "pbkdf2" is
  // reported as PBKDF2.
  const std::string kdfName = kKdfNames[static_cast<int>(kdf)];
  const TDECHashClass cls = HashClassOf(args.Word(1));
  const auto size = BoundedNumber(args, "--size", kMaxInt32);
  if (!size) throw Exception("kdf needs --size N");
  const auto maskSize = static_cast<std::int32_t>(*size);
  // These three flags state which optional inputs the chosen function takes; they must agree with
  // the arguments passed in the switch below.
  const bool takesSeed = kdf != TKdf::MGF1 && kdf != TKdf::MGFx;
  const bool takesIndex = kdf == TKdf::KDFx || kdf == TKdf::MGFx;
  const bool takesIterations = kdf == TKdf::PBKDF2;
  // Raises when an option is given that the chosen function would not use, so that it cannot be
  // dropped silently.
  auto refuse = [&](bool applies, const char* option) {
    if (!applies && args.Value(option))
      throw Exception(std::string(option) + " does not apply to " + kdfName);
  };
  refuse(takesSeed, "--seed");
  refuse(takesIndex, "--index");
  refuse(takesIterations, "--iterations");
  // Input is read only after the checks above, so a misplaced option or a missing --size fails
  // without waiting for standard input.
  const TBytes data = args.Input();
  const TBytes seed = args.HexValue("--seed").value_or(TBytes{});
  // A missing --index counts as 0, and a missing --seed as no bytes.
  const auto index =
      static_cast<std::uint32_t>(BoundedNumber(args, "--index", 0xFFFFFFFF).value_or(0));
  using Auth = TDECHashAuthentication;
  TBytes result;
  switch (kdf) {
    case TKdf::KDF1:
      result = Auth::KDF1(cls, data, seed, maskSize);
      break;
    case TKdf::KDF2:
      result = Auth::KDF2(cls, data, seed, maskSize);
      break;
    case TKdf::KDF3:
      result = Auth::KDF3(cls, data, seed, maskSize);
      break;
    case TKdf::KDFx:
      result = Auth::KDFx(cls, data, seed, maskSize, index);
      break;
    case TKdf::MGF1:
      result = Auth::MGF1(cls, data, maskSize);
      break;
    case TKdf::MGFx:
      result = Auth::MGFx(cls, data, maskSize, index);
      break;
    case TKdf::PBKDF2: {
      // Required here alone, so a missing count is reported only after the input has been read.
      const auto iterations = BoundedNumber(args, "--iterations", kMaxInt32);
      if (!iterations) throw Exception("PBKDF2 needs --iterations N");
      result = Auth::PBKDF2(cls, data, seed, static_cast<std::int32_t>(*iterations), maskSize);
      break;
    }
  }
  WriteResult(args, result);
}

constexpr std::string_view kHashOptions[] = {"--rounds", "--size", "--final-bits",
                                             "--padding-byte"};
constexpr std::string_view kHmacOptions[] = {"--key"};
constexpr std::string_view kKdfOptions[] = {"--size", "--seed", "--index", "--iterations"};
// The input of a key derivation is its password.
constexpr std::string_view kKdfInputOption[] = {"--in"};

// The calls are chained with &&, so a later command is registered only if the ones before it
// returned true. They run during static initialisation, when kRegistered gets its value.
const bool kRegistered =
    RegisterKitCommand({"hash",
                        "hash CLASS [--rounds N] [--size N] [--final-bits N] [--padding-byte HH]",
                        1,
                        1,
                        kHashOptions,
                        {},
                        RunHash}) &&
    RegisterKitCommand(
        {"hmac", "hmac CLASS --key HEX", 1, 1, kHmacOptions, {}, RunHmac, {}, kHmacOptions}) &&
    RegisterKitCommand({"kdf",
                        "kdf KDF1|KDF2|KDF3|KDFx|MGF1|MGFx|PBKDF2 CLASS --size N [--seed HEX] "
                        "[--index N] [--iterations N]",
                        2,
                        2,
                        kKdfOptions,
                        {},
                        RunKdf,
                        {},
                        kKdfInputOption});

}  // namespace
