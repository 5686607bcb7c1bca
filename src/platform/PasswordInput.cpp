#include "platform/PasswordInput.h"

#include <fcntl.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"
#include "platform/InterruptCleanup.h"

namespace {

constexpr std::size_t kMaxPasswordLength = 128 * 1024;

// Wiped on every way out, so no copy of a password stays in freed memory.
class TWipedString {
 public:
  TWipedString() = default;
  ~TWipedString() { Wipe(); }
  TWipedString(const TWipedString&) = delete;
  TWipedString& operator=(const TWipedString&) = delete;
  std::string& Text() { return text_; }
  void Wipe() { ::explicit_bzero(text_.data(), text_.size()); }

 private:
  std::string text_;
};

// Reads up to the next LF (removed, and a CR before it) or the end of input, one byte at
// a time: nothing after the line is consumed, and no stdio buffer keeps a copy.
void ReadLine(int fd, std::string& line) {
  line.clear();
  line.reserve(kMaxPasswordLength);  // never reallocated: no unwiped copy is left behind
  char c = 0;
  for (;;) {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw Exception::CreateFmt("The password cannot be read. %s", std::strerror(errno));
    if (got == 0 || c == '\n') break;
    if (line.size() == kMaxPasswordLength)
      throw Exception::CreateFmt("The password is longer than %d bytes",
                                 static_cast<int>(kMaxPasswordLength));
    line += c;
  }
  if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
}

void WriteText(int fd, const char* text) {
  for (std::size_t done = 0, size = std::strlen(text); done < size;) {
    const ssize_t put = ::write(fd, text + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // an unseen prompt is no reason to give up the answer
    done += static_cast<std::size_t>(put);
  }
}

class TTerminal {
 public:
  TTerminal() : fd_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)), own_(fd_ >= 0) {
    if (!own_) fd_ = STDIN_FILENO;
  }
  ~TTerminal() {
    if (own_) ::close(fd_);
  }
  TTerminal(const TTerminal&) = delete;
  TTerminal& operator=(const TTerminal&) = delete;

  void Ask(const char* prompt, std::string& answer) {
    termios saved{};
    if (::tcgetattr(fd_, &saved) != 0)
      throw Exception::CreateFmt("The password cannot be read. %s", std::strerror(errno));
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    {
      const TInterruptTerminalRestore restoreOnInterrupt(fd_, saved);
      // Echo goes off before the prompt shows: what is typed after it is never seen.
      ::tcsetattr(fd_, TCSAFLUSH, &silent);
      WriteText(fd_, prompt);
      try {
        ReadLine(fd_, answer);
      } catch (...) {
        ::tcsetattr(fd_, TCSANOW, &saved);
        throw;
      }
      ::tcsetattr(fd_, TCSANOW, &saved);
    }
    // The line break typed after the password was not echoed either.
    WriteText(fd_, "\n");
  }

 private:
  int fd_;
  bool own_;
};

}  // namespace

std::string ReadPassword(bool confirm) {
  TWipedString first;
  if (!::isatty(STDIN_FILENO)) {
    ReadLine(STDIN_FILENO, first.Text());
    return first.Text();
  }
  TTerminal terminal;
  terminal.Ask("Password: ", first.Text());
  if (confirm) {
    TWipedString second;
    terminal.Ask("Repeat password: ", second.Text());
    if (first.Text() != second.Text()) throw Exception("The passwords do not match");
  }
  return first.Text();
}
