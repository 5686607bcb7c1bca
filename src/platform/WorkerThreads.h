#pragma once
// The threads of one operation. Each runs one task; the first exception any task raises is
// kept and Join raises it on the caller's thread once every thread has ended. No thread
// outlives its group: the destructor stops and joins whatever still runs.

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Below this many bytes of input an operation does its work on the calling thread: starting
// threads and their buffers would cost more than the work.
inline constexpr std::int64_t kThreadedWorkFrom = 1 << 20;

// Cores this process may run on (its CPU affinity), at least 1.
unsigned UsableCoreCount();

class TThreadGroup {
 public:
  // Stop makes every task return soon (it cancels their queues). It runs on the thread of
  // the first failing task, and in the destructor when the group was not joined; it must be
  // safe to call from any thread, more than once.
  explicit TThreadGroup(std::function<void()> stop) : stop_(std::move(stop)) {}
  ~TThreadGroup();
  TThreadGroup(const TThreadGroup&) = delete;
  TThreadGroup& operator=(const TThreadGroup&) = delete;

  void Run(std::function<void()> task);
  // Waits for every thread; raises the first error of a task, if any.
  void Join();
  // Records a failure of the caller's own part and stops the tasks; Join then raises it
  // (unless a task failed first).
  void Fail(std::exception_ptr error);

 private:
  std::function<void()> stop_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::exception_ptr firstError_;
};
