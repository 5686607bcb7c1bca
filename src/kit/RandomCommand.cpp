// random N [--seed HEX]: bytes of the library's random generator.

#include "dec/core/DECRandom.h"
#include "kit/KitCommand.h"
#include "platform/Exceptions.h"

namespace {

void RunRandom(const TKitArgs& args) {
  const std::int64_t count = DecimalNumber(args.Word(0), "byte count");
  // The upper limit is the largest signed 32-bit value, so the cast below keeps the count; 0
  // passes.
  if (count < 0 || count > 0x7fffffff) throw Exception("invalid byte count: " + args.Word(0));
  // Seeding has to come before the bytes are drawn to affect them.
  if (const std::optional<TBytes> seed = args.HexValue("--seed"))
    RandomSeed(seed->data(), static_cast<std::int32_t>(seed->size()));
  WriteResult(args, RandomBytes(static_cast<std::int32_t>(count)));
}

// Needs static storage: the registered command holds a span over these names, not the names
// themselves.
constexpr std::string_view kRandomOptions[] = {"--seed"};
const bool kRegistered =
    RegisterKitCommand({"random", "random N [--seed HEX]", 1, 1, kRandomOptions, {}, RunRandom});

}  // namespace
