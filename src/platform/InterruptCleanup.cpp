/*
 * Keeps a fixed table of paths and one saved terminal state where a signal handler can reach them
 * without allocating or locking. Registration objects claim a slot when constructed and free it
 * when destroyed. On a signal the handler restores the terminal first, then zeroes and unlinks the
 * file of each ready slot and ends the process. Data is written before the atomic flag that
 * announces it, so the handler does not pick up a half-written path.
 */
#include "platform/InterruptCleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

namespace {

constexpr int kSlots = 64;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kZeroBlock = 64 * 1024;
constexpr long kOverwriteBudgetNs = 1000000000L;

// kFilling reserves a slot against other threads while the handler still skips it.
enum : int { kFree, kFilling, kReady };
// An atomic built on a lock could deadlock the handler if the interrupted thread held that lock.
static_assert(std::atomic<int>::is_always_lock_free);

struct TRemovalSlot {
  std::atomic<int> State{kFree};
  char Path[PATH_MAX] = {};
};

// Constant-initialised, so the quarter MiB of path buffers stays untouched zero pages
// until a slot is taken: a dynamic initialiser would fault in every page at start-up.
constinit TRemovalSlot gSlots[kSlots];
const std::uint8_t gZeros[kZeroBlock] = {};

std::atomic<bool> gTerminalSaved{false};
int gTerminalFd = -1;
termios gTerminalSettings{};

long NanosecondsSince(const timespec& start) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond part may be negative: from 1.9 s to 2.1 s is 1000000000 - 800000000 =
  // 200000000.
  return (now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec);
}

// Zeros over the file's whole length while the budget lasts: a large file is removed
// unwiped rather than holding the user's Ctrl+C for minutes.
void OverwriteWithinBudget(const char* path, const timespec& start) {
  // O_NOFOLLOW keeps the zeros from going through a symbolic link to another file.
  const int fd = ::open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    off_t done = 0;
    while (done < info.st_size && NanosecondsSince(start) < kOverwriteBudgetNs) {
      // A file of 150000 bytes takes blocks of 65536, 65536 and 18928.
      const auto block = static_cast<std::size_t>(
          std::min<off_t>(info.st_size - done, static_cast<off_t>(kZeroBlock)));
      const ssize_t written = ::pwrite(fd, gZeros, block, done);
      if (written <= 0) break;
      done += written;
    }
    ::fdatasync(fd);
  }
  ::close(fd);
}

// Ends with _exit because exit would run atexit handlers and flush stdio, neither of which is
// async-signal-safe. SIGINT, number 2, gives status 130.
extern "C" void OnTerminatingSignal(int signal) {
  if (gTerminalSaved.load()) ::tcsetattr(gTerminalFd, TCSANOW, &gTerminalSettings);
  // Taken once, so all files share the one budget; when it is spent, the remaining ones are still
  // unlinked.
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (TRemovalSlot& slot : gSlots) {
    if (slot.State.load() != kReady) continue;
    OverwriteWithinBudget(slot.Path, start);
    ::unlink(slot.Path);
  }
  ::_exit(128 + signal);
}

}  // namespace

void InstallInterruptCleanup() {
  struct sigaction action {};
  action.sa_handler = OnTerminatingSignal;
  sigemptyset(&action.sa_mask);
  // Blocks all three signals while the handler runs, so a second Ctrl+C cannot start it again
  // midway.
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

TInterruptRemoval::TInterruptRemoval(const std::string& path) : slot_(-1) {
  if (path.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    // A failed exchange overwrites this with the state it found, so it must be reset for each
    // slot.
    int expected = kFree;
    if (!gSlots[i].State.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(gSlots[i].Path, path.c_str(), path.size() + 1);
    gSlots[i].State.store(kReady);
    slot_ = i;
    return;
  }
}

TInterruptRemoval::~TInterruptRemoval() {
  if (slot_ >= 0) gSlots[slot_].State.store(kFree);
}

TInterruptTerminalRestore::TInterruptTerminalRestore(int fd, const termios& settings) {
  gTerminalFd = fd;
  gTerminalSettings = settings;
  gTerminalSaved.store(true);
}

TInterruptTerminalRestore::~TInterruptTerminalRestore() { gTerminalSaved.store(false); }
