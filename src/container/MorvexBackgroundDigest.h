#pragma once
// A hash fed on a thread of its own. The container's HMAC reads every byte once and cannot
// be split, so it runs beside the work that moves the bytes (reading, encrypting, writing)
// instead of after it. Add copies the bytes into a few buffers of 1 MiB that the thread
// takes in turn; when all are queued Add waits, so memory stays small however fast the
// caller is.
//
// The hash belongs to the thread from construction until Finish returns: the caller must
// not touch it in between. An error of the thread comes back through Add or Finish; the
// destructor stops and joins the thread whatever state it is in.

#include <array>
#include <cstddef>
#include <cstdint>

#include "dec/core/DECSecretBytes.h"
#include "platform/BoundedQueue.h"
#include "platform/WorkerThreads.h"

class TDECHash;

class TBackgroundDigest {
 public:
  // The bytes may be plaintext: the buffers are wiped at the end. Expected: about how many
  // bytes will be added (negative: unknown); for less than 1 MiB a thread and its buffers
  // cost more than they save, and Add hashes the bytes itself.
  explicit TBackgroundDigest(TDECHash& hash, std::int64_t expected = -1);
  ~TBackgroundDigest();
  TBackgroundDigest(const TBackgroundDigest&) = delete;
  TBackgroundDigest& operator=(const TBackgroundDigest&) = delete;

  void Add(const std::uint8_t* data, std::size_t size);
  // Waits until every byte added is in the hash (not finalised); the hash is the caller's
  // again. Raises the thread's error, if it had one.
  void Finish();
  std::int64_t Added() const { return added_; }

 private:
  static constexpr std::size_t kBuffers = 4;
  struct TPiece {
    std::size_t Buffer;
    std::size_t Size;
  };

  [[noreturn]] void RaiseFinished();
  void Hand();
  void Digest();

  TDECHash& hash_;
  const bool inline_;
  std::array<TSecretBytes, kBuffers> buffers_;
  TBoundedQueue<TPiece> full_;
  TBoundedQueue<std::size_t> empty_;
  std::size_t filling_ = 0;
  std::size_t filled_ = 0;
  std::int64_t added_ = 0;
  bool finished_ = false;
  TThreadGroup thread_;  // last: it is joined before the buffers and queues go
};
