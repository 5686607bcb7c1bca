/*
 * Counts the cores open to the process, and runs threads as a group in which one failing task
 * stops the others.
 */
#include "platform/WorkerThreads.h"

#include <sched.h>

unsigned UsableCoreCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? reported : 1;
}

TThreadGroup::~TThreadGroup() {
  if (threads_.empty()) return;
  stop_();
  for (std::thread& thread : threads_) thread.join();
}

void TThreadGroup::Run(std::function<void()> task) {
  threads_.emplace_back([this, task = std::move(task)] {
    try {
      task();
    } catch (...) {
      Fail(std::current_exception());
    }
  });
}

void TThreadGroup::Fail(std::exception_ptr error) {
  {
    std::lock_guard lock(mutex_);
    if (!firstError_) firstError_ = std::move(error);
  }
  // Called after the lock is released, so a stop function that waits for another failing task
  // cannot deadlock on mutex_.
  stop_();
}

void TThreadGroup::Join() {
  for (std::thread& thread : threads_) thread.join();
  // The empty list tells the destructor that nothing is left to stop or join.
  threads_.clear();
  std::exception_ptr error;
  {
    std::lock_guard lock(mutex_);
    error = firstError_;
  }
  if (error) std::rethrow_exception(error);
}
