/*
 * Chooses a coder for a format and direction and runs an input through it in pieces.
 * OpenFormatStream returns the stream; the caller then passes the pieces in order to Write and
 * ends with Finish. Encoders collect bytes into whole groups and hand those to the format's
 * whole-input function, while hexadecimal and 64-symbol decoders carry an unfinished unit in their
 * own state.
 */
#include "dec/format/DECFormatStream.h"

#include <algorithm>

#include "dec/format/DECFormat.h"
#include "dec/format/DECFormatCodec.h"

namespace {

// Codes whole groups of GroupSize bytes with the whole-input function; the last, shorter
// group waits for the end.
class TGroupStream final : public TDECFormatStream {
 public:
  TGroupStream(const TDECFormatClassDesc& format, bool decode, std::size_t groupSize)
      : format_(format), decode_(decode), groupSize_(groupSize) {}

  void Write(TByteView piece, TDECFormatOutput& output) override {
    // New bytes go behind those held back. With groups of three, pieces of 4 and 2 bytes code
    // three bytes each time, the first leaving one over.
    held_.insert(held_.end(), piece.begin(), piece.end());
    const std::size_t whole = held_.size() - held_.size() % groupSize_;
    Code(TByteView(held_).first(whole), output);
    // Erased only after coding, because the view passed to Code points into this buffer.
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(whole));
  }

  // Only here may a short group be coded, since its padding or shortened form belongs at the very
  // end.
  void Finish(TDECFormatOutput& output) override {
    Code(held_, output);
    held_.clear();
  }

 private:
  void Code(TByteView bytes, TDECFormatOutput& output) const {
    output.Append(decode_ ? format_.Decode(bytes) : format_.Encode(bytes));
  }

  // Held by reference, so the format description must outlive the stream.
  const TDECFormatClassDesc& format_;
  bool decode_;
  std::size_t groupSize_;
  TBytes held_;
};

class THexDecodeStream final : public TDECFormatStream {
 public:
  explicit THexDecodeStream(const TDECFormatClassDesc& format) : decoder_(format) {}

  void Write(TByteView piece, TDECFormatOutput& output) override {
    TBytes bytes;
    // Restart has to precede Append: the bytes are those after the prefix and would otherwise be
    // dropped with it.
    if (decoder_.Feed(piece, bytes)) output.Restart();
    output.Append(bytes);
  }

  // Nothing to deliver: a digit still waiting for its partner is dropped.
  void Finish(TDECFormatOutput&) override {}

 private:
  dec_format::THexDecoder decoder_;
};

class TSextetDecodeStream final : public TDECFormatStream {
 public:
  TSextetDecodeStream(const dec_format::TCharPositions& values, bool stopAtUnknown)
      : decoder_(values, stopAtUnknown) {}

  void Write(TByteView piece, TDECFormatOutput& output) override {
    TBytes bytes;
    decoder_.Feed(piece, bytes);
    output.Append(bytes);
  }

  void Finish(TDECFormatOutput& output) override {
    TBytes bytes;
    decoder_.Finish(bytes);
    output.Append(bytes);
  }

 private:
  dec_format::TSextetDecoder decoder_;
};

bool IsOneOf(TDECFormatClass format, std::initializer_list<TDECFormatClass> formats) {
  return std::ranges::find(formats, format) != formats.end();
}

}  // namespace

// Compares description addresses, so a class is not streamed merely because its ancestor is:
// Radix-64 descends from Base64 but gets null.
std::unique_ptr<TDECFormatStream> OpenFormatStream(TDECFormatClass format, bool decode) {
  if (format == &TFormat_Copy::ClassDesc) return std::make_unique<TGroupStream>(*format, decode, 1);
  if (IsOneOf(format, {&TFormat_HEX::ClassDesc, &TFormat_HEXL::ClassDesc,
                       &TFormat_Base16::ClassDesc, &TFormat_Base16L::ClassDesc})) {
    if (decode) return std::make_unique<THexDecodeStream>(*format);
    // Each byte gives its two digits independently, so groups of one hold nothing back.
    return std::make_unique<TGroupStream>(*format, false, 1);
  }
  const bool bcrypt = format == &TFormat_BCryptBSD::ClassDesc;
  if (bcrypt || IsOneOf(format, {&TFormat_Base64::ClassDesc, &TFormat_MIME64::ClassDesc})) {
    if (!decode) return std::make_unique<TGroupStream>(*format, false, 3);
    // The bcrypt flag also serves as stopAtUnknown, because that table has no end character of its
    // own.
    return std::make_unique<TSextetDecodeStream>(bcrypt
                                                     ? dec_format::BCryptValues(format->CharTable)
                                                     : dec_format::Base64Values(format->CharTable),
                                                 bcrypt);
  }
  return nullptr;
}
