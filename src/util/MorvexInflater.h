#pragma once
// One engine of TInflatingStream: a zlib stream decoded step by step into the caller's
// buffer. The engines agree byte for byte on every stream they accept.

#include <cstddef>
#include <cstdint>

struct TInflateStep {
  std::size_t Produced = 0;
  bool Ended = false;
  // Nothing taken and nothing given: the engine cannot go on with this input.
  bool Stalled = false;
};

class TInflater {
 public:
  virtual ~TInflater() = default;
  // Takes from Input (advancing it and shrinking Available) and writes into Output until
  // the input is used up, the output is full or the stream ends; raises EZLibError, with
  // zlib's words, on a damaged stream.
  virtual TInflateStep Step(const std::uint8_t*& input, std::size_t& available,
                            std::uint8_t* output, std::size_t outputSize) = 0;
  // The compressed bytes taken so far.
  virtual std::int64_t Taken() const = 0;
};
