#pragma once
// What must not outlive an interrupted run: when SIGINT, SIGTERM or SIGHUP ends the process,
// every named temporary file registered here is overwritten (as far as one second allows)
// and removed, and a terminal whose echo was switched off gets its settings back; then the
// process ends with 128 + the signal's number. The handler only touches what was prepared
// in advance (fixed slots of paths, one saved terminal state), so it stays
// async-signal-safe.

#include <string>

struct termios;

// Installs the handler for the three signals; once, at start-up.
void InstallInterruptCleanup();

// Registers Path for removal on interruption for the lifetime of this object. A path that
// does not fit a free slot is not registered (the run goes on; only the cleanup is lost).
class TInterruptRemoval {
 public:
  explicit TInterruptRemoval(const std::string& path);
  ~TInterruptRemoval();
  TInterruptRemoval(const TInterruptRemoval&) = delete;
  TInterruptRemoval& operator=(const TInterruptRemoval&) = delete;

 private:
  int slot_;
};

// While this object lives, an interruption restores Settings on the terminal Fd.
class TInterruptTerminalRestore {
 public:
  TInterruptTerminalRestore(int fd, const termios& settings);
  ~TInterruptTerminalRestore();
  TInterruptTerminalRestore(const TInterruptTerminalRestore&) = delete;
  TInterruptTerminalRestore& operator=(const TInterruptTerminalRestore&) = delete;
};
