#include "util/MorvexIsalInflate.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/SharedLibrary.h"
#include "util/MorvexZLib.h"

namespace {

// Every function of ISA-L the engine calls, typed from its declaration in igzip_lib.h.
#define MORVEX_ISAL_FUNCTIONS(X) \
  X(isal_inflate_init)           \
  X(isal_inflate)

struct TLibIsal {
#define MORVEX_ISAL_POINTER(name) decltype(&::name) name;
  MORVEX_ISAL_FUNCTIONS(MORVEX_ISAL_POINTER)
#undef MORVEX_ISAL_POINTER
};

// Null when the library or one of its functions is missing; the answer is kept, so a
// missing library costs one attempt per process. A program that links ISA-L itself is
// handed the copy already loaded.
const TLibIsal* LoadLibIsal() {
  TSharedLibrary library("libisal.so.2");
  if (!library.IsOpen()) return nullptr;
  static TLibIsal table{};
#define MORVEX_ISAL_RESOLVE(name) \
  if (!library.Find(#name, table.name)) return nullptr;
  MORVEX_ISAL_FUNCTIONS(MORVEX_ISAL_RESOLVE)
#undef MORVEX_ISAL_RESOLVE
  library.Keep();
  return &table;
}

const TLibIsal* LibIsal() {
  static const TLibIsal* const table = LoadLibIsal();
  return table;
}

// The two header bytes, judged in zlib's order and with its words. With FDICT set, zlib
// reads the four bytes of the dictionary's id before it asks for the dictionary.
constexpr std::size_t kHeaderSize = 2;
constexpr std::size_t kDictionaryIdSize = 4;

void CheckHeader(const std::uint8_t* header) {
  if (((header[0] << 8) | header[1]) % 31 != 0) throw EZLibError("incorrect header check");
  if ((header[0] & 0x0F) != Z_DEFLATED) throw EZLibError("unknown compression method");
  if ((header[0] >> 4) + 8 > 15) throw EZLibError("invalid window size");
}

bool NeedsDictionary(const std::uint8_t* header) { return (header[1] & 0x20) != 0; }

// ISA-L's failures in zlib's words where they mean the same; zlib's general word where one
// ISA-L code stands for several of zlib's.
const char* IsalMessage(int code) {
  switch (code) {
    case ISAL_INVALID_LOOKBACK:
      return "invalid distance too far back";
    case ISAL_INCORRECT_CHECKSUM:
      return "incorrect data check";
    default:
      return zError(Z_DATA_ERROR);
  }
}

// ISA-L counts its output in 32 bits and judges distances against that count; held below
// the wrap, and far above the window, it keeps streams beyond 4 GiB decodable.
constexpr std::uint32_t kOutputCountCeiling = 1u << 31;
constexpr std::uint32_t kOutputCountFloor = 1u << 30;

// Every stream zlib accepts comes out byte for byte as from zlib. ISA-L is a little more
// lenient about code tables (it decodes an incomplete literal code that zlib refuses); such
// a stream cannot come from a deflate encoder, only be made by hand, and inside a container
// only by someone who holds the password. Its output still answers to the stream's Adler-32
// and the container's HMAC, so checking the tables again by zlib's rules, a second pass over
// all the data, would buy nothing for its cost.
class TIsalInflater final : public TInflater {
 public:
  explicit TIsalInflater(const TLibIsal& lib)
      : lib_(lib), state_(std::make_unique<inflate_state>()) {}
  // The state holds the last 32 KiB of plaintext, the window of back-references.
  ~TIsalInflater() override { ::explicit_bzero(state_.get(), sizeof(inflate_state)); }
  TIsalInflater(const TIsalInflater&) = delete;
  TIsalInflater& operator=(const TIsalInflater&) = delete;

  TInflateStep Step(const std::uint8_t*& input, std::size_t& available, std::uint8_t* output,
                    std::size_t outputSize) override {
    if (!inDeflate_) ReadHeader(input, available);
    if (!inDeflate_) return {};
    inflate_state& s = *state_;
    s.next_in = const_cast<std::uint8_t*>(input);
    s.avail_in = static_cast<std::uint32_t>(available);
    s.next_out = output;
    s.avail_out = static_cast<std::uint32_t>(outputSize);
    const int code = lib_.isal_inflate(&s);
    // At the end ISA-L hands back the bytes it read ahead, perhaps more than this call gave:
    // those were taken before.
    const std::size_t taken = available - std::min<std::size_t>(s.avail_in, available);
    input += taken;
    available -= taken;
    taken_ += static_cast<std::int64_t>(taken);
    if (code < 0) throw EZLibError(IsalMessage(code));
    if (s.total_out > kOutputCountCeiling) s.total_out = kOutputCountFloor;
    TInflateStep step;
    step.Produced = outputSize - s.avail_out;
    step.Ended = s.block_state == ISAL_BLOCK_FINISH;
    step.Stalled = taken == 0 && step.Produced == 0 && !step.Ended;
    return step;
  }

  std::int64_t Taken() const override { return taken_; }

 private:
  // Collects the header across writes of any size; the deflate data follows it.
  void ReadHeader(const std::uint8_t*& input, std::size_t& available) {
    while (available > 0 && !inDeflate_) {
      header_[headerRead_++] = *input++;
      --available;
      ++taken_;
      if (headerRead_ == kHeaderSize) CheckHeader(header_);
      if (headerRead_ == kHeaderSize + kDictionaryIdSize) throw EZLibError(zError(Z_NEED_DICT));
      if (headerRead_ == kHeaderSize && !NeedsDictionary(header_)) StartDeflate();
    }
  }

  void StartDeflate() {
    lib_.isal_inflate_init(state_.get());
    // The Adler-32 after the deflate data is checked by ISA-L; nothing after it is read.
    state_->crc_flag = ISAL_ZLIB_NO_HDR_VER;
    inDeflate_ = true;
  }

  const TLibIsal& lib_;
  std::unique_ptr<inflate_state> state_;
  std::uint8_t header_[kHeaderSize + kDictionaryIdSize] = {};
  std::size_t headerRead_ = 0;
  bool inDeflate_ = false;
  std::int64_t taken_ = 0;
};

}  // namespace

bool IsalInflateAvailable() { return LibIsal() != nullptr; }

std::unique_ptr<TInflater> CreateIsalInflater() {
  const TLibIsal* lib = LibIsal();
  if (lib == nullptr) return nullptr;
  return std::make_unique<TIsalInflater>(*lib);
}
