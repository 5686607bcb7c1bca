/*
 * Decodes deflate blocks only to judge them, counting the bytes they would produce. Add appends
 * input to pending_ and Scan moves through the phases: a block header selects stored bytes or a
 * pair of codes, the body follows, and the final block leads to Done. A unit that reaches past the
 * input leaves at_ at its start, so a later call reads it again. TBackgroundDeflateCheck runs the
 * same check on a thread fed by a queue; its Flush waits until done_ meets queued_, then raises
 * the stored fault.
 */
#include "util/MorvexDeflateCheck.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "util/MorvexZLib.h"

namespace {

using TCode = TDeflateCheck::TCode;

constexpr int kTableBits = 10;
constexpr unsigned kTableMask = (1u << kTableBits) - 1;
constexpr int kMaxCodeLength = 15;
// Zero bytes kept after the data, so eight bytes can always be loaded.
constexpr std::size_t kSlack = 16;
// In bits: the longest dynamic block header, and the longest symbol with its distance.
constexpr std::uint64_t kHeaderMargin = 8192;
// The longest unit takes 15 code bits, 5 extra bits, 15 distance code bits and 13 extra bits, 48
// in all, so one Peek holds it whole.
constexpr std::uint64_t kSymbolMargin = 64;

enum : std::uint8_t { kSymbol, kLong, kInvalid };
enum class TCodeKind { CodeLengths, Literals, Distances };

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// Thrown where the data ends inside a unit: zlib would wait there for more input.
struct TCutShort {};

// A fault that zlib reports, once the bits it looked at to see it are really there.
[[noreturn]] void Refuse(const char* message, std::uint64_t usedTo, std::uint64_t bits) {
  if (usedTo > bits) throw TCutShort{};
  throw EZLibError(message);
}

// The shift drops up to 7 bits, so at least 57 bits from At on are valid, the first of them
// lowest. Eight bytes are read even at the end of the data, which is why pending_ must keep its
// slack.
std::uint64_t Peek(const std::uint8_t* data, std::uint64_t at) {
  std::uint64_t word;
  std::memcpy(&word, data + (at >> 3), sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word >> (at & 7);
}

// Deflate sends a code's highest bit first, while Peek puts the first bit lowest, so the table is
// indexed by the reversed code: 110 of three bits is looked up as 011.
unsigned Reversed(unsigned code, int length) {
  unsigned result = 0;
  for (int i = 0; i < length; ++i, code >>= 1) result = (result << 1) | (code & 1);
  return result;
}

std::uint8_t ExtraBits(TCodeKind kind, int symbol) {
  if (kind == TCodeKind::Literals && symbol > 256 && symbol < 286)
    return kLengthExtra[symbol - 257];
  if (kind == TCodeKind::Distances && symbol < 30) return kDistanceExtra[symbol];
  return 0;
}

// Builds the code of Lengths by zlib's rules: an over-subscribed code is refused, and so is
// an incomplete one, but for a single code of one bit among literals or distances. A code
// without any symbol stands; zlib decodes a code length from every bit of it as 0.
bool BuildCode(const std::uint8_t* lengths, int n, TCodeKind kind, TCode& code) {
  std::uint16_t count[kMaxCodeLength + 1] = {};
  for (int i = 0; i < n; ++i) ++count[lengths[i]];
  count[0] = 0;
  int max = kMaxCodeLength;
  while (max >= 1 && count[max] == 0) --max;
  // A slot that no short code claims means symbol 0 in an empty code-length code, a longer code to
  // search for, or no code at all.
  std::uint8_t unused = kind == TCodeKind::CodeLengths && max == 0 ? kSymbol : kInvalid;
  if (max > kTableBits) unused = kLong;
  code.Table.assign(std::size_t{1} << kTableBits, TCode::TEntry{0, 1, unused});
  std::copy(std::begin(count), std::end(count), std::begin(code.Count));
  if (max == 0) return true;
  int left = 1;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    // Left counts the codes still free at this length: lengths 1, 2, 2 give 1, then 0, a complete
    // code; lengths 1, 1, 2 give 0, then -1, which is refused.
    left = (left << 1) - count[length];
    if (left < 0) return false;
  }
  if (left > 0 && (kind == TCodeKind::CodeLengths || max != 1)) return false;
  std::uint16_t offset[kMaxCodeLength + 2] = {};
  unsigned next[kMaxCodeLength + 2] = {};
  // Offset is where a length's symbols begin in Symbols, and next is its first code value. For
  // lengths 1, 2, 2 the two-bit codes begin at offset 1 with value (0 + 1) << 1 = 2, binary 10.
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    offset[length + 1] = static_cast<std::uint16_t>(offset[length] + count[length]);
    next[length + 1] = (next[length] + count[length]) << 1;
  }
  for (int symbol = 0; symbol < n; ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    code.Symbols[offset[length]++] = static_cast<std::uint16_t>(symbol);
    const unsigned value = next[length]++;
    if (length > kTableBits) continue;
    const TCode::TEntry entry{static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(length),
                              kSymbol, ExtraBits(kind, symbol)};
    // A short code fills the slots that have it in their low bits, whatever follows it: a
    // three-bit code takes 1024 / 8 = 128 of them.
    for (unsigned i = Reversed(value, length); i < code.Table.size(); i += 1u << length)
      code.Table[i] = entry;
  }
  return true;
}

// A code longer than the table, bit by bit in code order.
[[gnu::noinline]] int DecodeLong(const TCode& code, std::uint64_t bits, int& length) {
  // First is the lowest code value of the current length and index the number of shorter codes, so
  // value - first is the symbol's rank within its length. A value beyond that length's codes needs
  // another bit.
  int value = 0, first = 0, index = 0;
  for (length = 1; length <= kMaxCodeLength; ++length, bits >>= 1) {
    value |= static_cast<int>(bits & 1);
    const int count = code.Count[length];
    if (value - count < first) return code.Symbols[index + value - first];
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  length = kMaxCodeLength;
  return -1;
}

// The symbol the bits start with, or -1 for a code that has none; Length gets its bits and
// Extra the number of extra bits after them.
inline int Decode(const TCode& code, TCodeKind kind, std::uint64_t bits, int& length, int& extra) {
  const TCode::TEntry& entry = code.Table[bits & kTableMask];
  length = entry.Length;
  extra = entry.Extra;
  if (entry.Kind == kSymbol) [[likely]]
    return entry.Symbol;
  if (entry.Kind == kInvalid) return -1;
  const int symbol = DecodeLong(code, bits, length);
  extra = ExtraBits(kind, symbol);
  return symbol;
}

struct TFixedCodes {
  TCode Literals, Distances;
  TFixedCodes() {
    // The 288 and 32 lengths make both codes complete, so symbols 286, 287, 30 and 31 have codes
    // as well; DecodeSymbols refuses them when they occur.
    std::uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    BuildCode(lengths, 288, TCodeKind::Literals, Literals);
    std::fill(lengths, lengths + 32, 5);
    BuildCode(lengths, 32, TCodeKind::Distances, Distances);
  }
};

const TFixedCodes& FixedCodes() {
  static const TFixedCodes codes;
  return codes;
}

}  // namespace

TDeflateCheck::TDeflateCheck() : pending_(kSlack, 0) {}

void TDeflateCheck::Add(const std::uint8_t* data, std::size_t size) {
  if (phase_ == TPhase::Done || size == 0) return;
  // bits_ leaves out the slack, so new bytes overwrite the old slack, and what lies after them is
  // still zero.
  const std::size_t held = bits_ / 8;
  pending_.resize(held + size + kSlack, 0);
  std::memcpy(pending_.data() + held, data, size);
  bits_ += std::uint64_t{size} * 8;
  Scan(false);
}

void TDeflateCheck::Flush() {
  if (phase_ != TPhase::Done) Scan(true);
}

void TDeflateCheck::Scan(bool toTheEnd) {
  while (phase_ != TPhase::Done) {
    if (phase_ == TPhase::BlockHeader) {
      if (!ReadBlockHeader(toTheEnd)) break;
      continue;
    }
    if (phase_ == TPhase::Stored) {
      // at_ is on a byte boundary here, and the block may span several Adds: with 1000 bytes left
      // and 600 present, 400 remain and the phase stays Stored.
      const std::uint64_t skipped = std::min<std::uint64_t>(storedLeft_, (bits_ - at_) / 8);
      at_ += skipped * 8;
      produced_ += static_cast<std::int64_t>(skipped);
      storedLeft_ -= static_cast<std::uint32_t>(skipped);
      if (storedLeft_ > 0) break;
    } else if (!DecodeSymbols(toTheEnd)) {
      break;
    }
    phase_ = final_ ? TPhase::Done : TPhase::BlockHeader;
  }
  // Only the unit not yet whole is kept, and after the last block nothing.
  if (phase_ == TPhase::Done) {
    pending_.assign(kSlack, 0);
    at_ = bits_ = 0;
    return;
  }
  // Only whole bytes go, so at_ keeps its place within a byte, on which the alignment of a stored
  // block depends: 8195 drops 1024 bytes and becomes 3.
  const std::size_t done = at_ / 8;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
  at_ -= std::uint64_t{done} * 8;
  bits_ -= std::uint64_t{done} * 8;
}

bool TDeflateCheck::ReadBlockHeader(bool toTheEnd) {
  // A dynamic header takes at most 17 bits, 19 * 3 bits and 316 lengths of 14 bits, 4498 in all,
  // so with the margin met it cannot be cut short.
  if (!toTheEnd && bits_ - at_ < kHeaderMargin) return false;
  std::uint64_t at = at_;
  try {
    const std::uint64_t word = Peek(pending_.data(), at);
    const bool final = (word & 1) != 0;
    const unsigned type = (word >> 1) & 3;
    at += 3;
    if (at > bits_) throw TCutShort{};
    if (type == 0) {
      at = (at + 7) & ~std::uint64_t{7};
      const std::uint64_t lengths = Peek(pending_.data(), at);
      at += 32;
      // The second 16 bits must be the complement of the first: length 5 is 0x0005 followed by
      // 0xFFFA.
      if ((lengths & 0xFFFF) != (((lengths >> 16) & 0xFFFF) ^ 0xFFFF))
        Refuse("invalid stored block lengths", at, bits_);
      if (at > bits_) throw TCutShort{};
      storedLeft_ = static_cast<std::uint32_t>(lengths & 0xFFFF);
      phase_ = TPhase::Stored;
    } else if (type == 1) {
      literalCode_ = &FixedCodes().Literals;
      distanceCode_ = &FixedCodes().Distances;
      phase_ = TPhase::Coded;
    } else if (type == 2) {
      ReadDynamicCodes(at);
      literalCode_ = &literals_;
      distanceCode_ = &distances_;
      phase_ = TPhase::Coded;
    } else {
      Refuse("invalid block type", at, bits_);
    }
    final_ = final;
    // at_ moves only here, so a header cut short is read again from its first bit, and codes half
    // built by then are rebuilt.
    at_ = at;
    return true;
  } catch (const TCutShort&) {
    return false;
  }
}

void TDeflateCheck::ReadDynamicCodes(std::uint64_t& at) {
  const std::uint64_t counts = Peek(pending_.data(), at);
  const int literals = 257 + static_cast<int>(counts & 31);
  const int distances = 1 + static_cast<int>((counts >> 5) & 31);
  const int codeLengths = 4 + static_cast<int>((counts >> 10) & 15);
  at += 14;
  if (literals > 286 || distances > 30) Refuse("too many length or distance symbols", at, bits_);
  std::uint8_t lengths[320] = {};
  // The end is checked only after this loop. The last Peek may start 14 + 54 = 68 bits past the
  // data, at byte 8 of the slack, and its eight bytes just fit into the 16.
  for (int i = 0; i < codeLengths; ++i, at += 3)
    lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(Peek(pending_.data(), at) & 7);
  if (!BuildCode(lengths, 19, TCodeKind::CodeLengths, codeLengths_))
    Refuse("invalid code lengths set", at, bits_);
  std::fill(lengths, lengths + 19, 0);
  const int total = literals + distances;
  for (int have = 0; have < total;) {
    if (at > bits_) throw TCutShort{};
    const std::uint64_t word = Peek(pending_.data(), at);
    int length = 0, unusedExtra = 0;
    const int symbol = Decode(codeLengths_, TCodeKind::CodeLengths, word, length, unusedExtra);
    // No -1 comes here: a code-length code is complete or empty, and its codes have at most 7
    // bits, so each table slot holds a symbol.
    if (symbol < 16) {
      at += static_cast<std::uint64_t>(length);
      lengths[have++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18 writes 11 to
    // 138: extra bits of 127 give 11 + 127 = 138.
    const int extraBits = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
    const int extra = static_cast<int>((word >> length) & ((1u << extraBits) - 1));
    at += static_cast<std::uint64_t>(length + extraBits);
    if (symbol == 16 && have == 0) Refuse("invalid bit length repeat", at, bits_);
    const std::uint8_t value = symbol == 16 ? lengths[have - 1] : 0;
    const int copies = (symbol == 16 ? 3 : symbol == 17 ? 3 : 11) + extra;
    // Literal and distance lengths form one list, so a run may cross from one to the other, but it
    // must end within the total, at most 316 of the 320 places.
    if (have + copies > total) Refuse("invalid bit length repeat", at, bits_);
    std::fill(lengths + have, lengths + have + copies, value);
    have += copies;
  }
  if (at > bits_) throw TCutShort{};
  if (lengths[256] == 0) Refuse("invalid code -- missing end-of-block", at, bits_);
  if (!BuildCode(lengths, literals, TCodeKind::Literals, literals_))
    Refuse("invalid literal/lengths set", at, bits_);
  if (!BuildCode(lengths + literals, distances, TCodeKind::Distances, distances_))
    Refuse("invalid distances set", at, bits_);
}

bool TDeflateCheck::DecodeSymbols(bool toTheEnd) {
  const TCode& literalCode = *literalCode_;
  const TCode& distanceCode = *distanceCode_;
  const std::uint8_t* data = pending_.data();
  const std::uint64_t bits = bits_;
  std::uint64_t at = at_;
  std::int64_t produced = produced_;
  bool ended = false;
  try {
    while (!ended) {
      // Away from the end every unit is surely whole; only the last ones are weighed.
      const bool nearTheEnd = bits - at < kSymbolMargin;
      if (nearTheEnd && (!toTheEnd || at == bits)) break;
      const std::uint64_t word = Peek(data, at);
      int used = 0, lengthExtra = 0;
      const int symbol = Decode(literalCode, TCodeKind::Literals, word, used, lengthExtra);
      std::int64_t next = produced;
      if (symbol < 256) {
        if (symbol < 0) Refuse("invalid literal/length code", at + used, bits);
        ++next;
      } else if (symbol == 256) {
        ended = true;
      } else {
        if (symbol > 285) Refuse("invalid literal/length code", at + used, bits);
        const int length = kLengthBase[symbol - 257] +
                           static_cast<int>((word >> used) & ((1u << lengthExtra) - 1));
        used += lengthExtra;
        int distanceBits = 0, distanceExtra = 0;
        const int d =
            Decode(distanceCode, TCodeKind::Distances, word >> used, distanceBits, distanceExtra);
        used += distanceBits;
        if (d < 0 || d > 29) Refuse("invalid distance code", at + used, bits);
        const int distance =
            kDistanceBase[d] + static_cast<int>((word >> used) & ((1u << distanceExtra) - 1));
        used += distanceExtra;
        // The count runs on across blocks, so a match may reach into earlier ones. Its length does
        // not matter: distance 1 with length 10 is valid once one byte exists.
        if (distance > produced) Refuse("invalid distance too far back", at + used, bits);
        next += length;
      }
      if (nearTheEnd && at + static_cast<std::uint64_t>(used) > bits) throw TCutShort{};
      at += static_cast<std::uint64_t>(used);
      produced = next;
    }
  } catch (const TCutShort&) {
    // An end-of-block code that was itself cut has already set ended.
    ended = false;
  }
  at_ = at;
  produced_ = produced;
  return ended;
}

TBackgroundDeflateCheck::TBackgroundDeflateCheck()
    : queue_(kQueuedPieces), thread_([this] { Check(); }) {}

TBackgroundDeflateCheck::~TBackgroundDeflateCheck() {
  // Check leaves its loop only when Pop yields no piece, so the queue is cancelled before the
  // join.
  queue_.Cancel();
  thread_.join();
}

void TBackgroundDeflateCheck::Add(const std::uint8_t* data, std::size_t size) {
  filling_.insert(filling_.end(), data, data + size);
  if (filling_.size() >= kPieceSize) Hand(false);
}

void TBackgroundDeflateCheck::Flush() {
  if (!filling_.empty()) Hand(false);
  // An empty piece marks the flush, queued behind the data it covers. failure_ is never cleared,
  // so later Flush calls raise the same fault again.
  Hand(true);
  std::unique_lock lock(mutex_);
  checked_.wait(lock, [&] { return done_ == queued_; });
  if (failure_) std::rethrow_exception(failure_);
}

void TBackgroundDeflateCheck::Hand(bool flush) {
  {
    std::lock_guard lock(mutex_);
    // Counted before the push, so done_ never passes queued_. The lock is released first because
    // Push may wait for room, and Check needs the mutex to finish a piece and take the next.
    ++queued_;
  }
  queue_.Push(TPiece{std::exchange(filling_, {}), flush});
}

void TBackgroundDeflateCheck::Check() {
  // After a fault the rest is only counted: the check cannot go on past it.
  bool failed = false;
  while (std::optional<TPiece> piece = queue_.Pop()) {
    std::exception_ptr failure;
    try {
      if (failed) {
      } else if (piece->Flush) {
        check_.Flush();
      } else {
        check_.Add(piece->Bytes.data(), piece->Bytes.size());
      }
    } catch (...) {
      failure = std::current_exception();
    }
    failed = failed || failure != nullptr;
    std::lock_guard lock(mutex_);
    if (failure) failure_ = failure;
    // Failed and skipped pieces count as done too; otherwise Flush would wait forever.
    ++done_;
    checked_.notify_all();
  }
}
