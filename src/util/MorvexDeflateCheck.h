#pragma once
// zlib's judgement of deflate data, without its output: every block header is held to
// zlib's rules for code tables, and every symbol and distance to its limits, so an engine
// that decodes more leniently refuses exactly what zlib refuses, in zlib's words. It
// decodes the symbols but copies nothing, which costs a fraction of an inflation.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "dec/core/DECSecretBytes.h"
#include "platform/BoundedQueue.h"

class TDeflateCheck {
 public:
  TDeflateCheck();

  // Checks the data as far as it surely reaches: a unit cut by the end of what was added
  // waits for the next call. Raises EZLibError with zlib's message at the first fault.
  void Add(const std::uint8_t* data, std::size_t size);
  // Checks what was added up to its end: a fault in it is raised, a unit cut short is not
  // (zlib would ask for more input).
  void Flush();

  // A code of one block, for decoding: a table of its short codes, and the counts and the
  // symbols in code order for the longer ones.
  struct TCode {
    struct TEntry {
      std::uint16_t Symbol = 0;
      std::uint8_t Length = 1;
      std::uint8_t Kind = 0;
      // The extra bits of a length or distance symbol, read with the code.
      std::uint8_t Extra = 0;
    };
    std::vector<TEntry> Table;
    std::uint16_t Count[16] = {};
    std::uint16_t Symbols[320] = {};
  };

 private:
  enum class TPhase { BlockHeader, Stored, Coded, Done };

  void Scan(bool toTheEnd);
  bool ReadBlockHeader(bool toTheEnd);
  void ReadDynamicCodes(std::uint64_t& at);
  bool DecodeSymbols(bool toTheEnd);

  TSecretBytes pending_;    // the compressed plaintext
  std::uint64_t at_ = 0;    // in bits, into pending_
  std::uint64_t bits_ = 0;  // the bits pending_ holds
  TPhase phase_ = TPhase::BlockHeader;
  bool final_ = false;
  std::uint32_t storedLeft_ = 0;
  std::int64_t produced_ = 0;
  TCode codeLengths_;
  TCode literals_;
  TCode distances_;
  const TCode* literalCode_ = nullptr;
  const TCode* distanceCode_ = nullptr;
};

// The same check on a thread of its own, beside the inflation it judges. Add copies the
// bytes into pieces of 256 KiB and queues them, waiting while 16 are queued, so memory
// stays small however fast the caller is (the queue is that deep because on two cores the
// thread shares one with the HMAC's); the fault, if any, is raised by Flush.
class TBackgroundDeflateCheck {
 public:
  TBackgroundDeflateCheck();
  ~TBackgroundDeflateCheck();
  TBackgroundDeflateCheck(const TBackgroundDeflateCheck&) = delete;
  TBackgroundDeflateCheck& operator=(const TBackgroundDeflateCheck&) = delete;

  void Add(const std::uint8_t* data, std::size_t size);
  // Waits until all that was added is checked to its end, as TDeflateCheck::Flush.
  void Flush();

 private:
  static constexpr std::size_t kPieceSize = 262144;
  static constexpr std::size_t kQueuedPieces = 16;
  struct TPiece {
    TSecretBytes Bytes;
    bool Flush = false;
  };
  void Hand(bool flush);
  void Check();

  TDeflateCheck check_;
  TSecretBytes filling_;
  TBoundedQueue<TPiece> queue_;
  std::mutex mutex_;
  std::condition_variable checked_;
  std::uint64_t queued_ = 0;
  std::uint64_t done_ = 0;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once everything it uses exists
};
