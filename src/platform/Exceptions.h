#pragma once
// The platform's exception tree: every failure of the project travels as one of these,
// carrying a finished English message, so the front end can always print its error line.

#include <stdexcept>
#include <string>

#include "platform/Format.h"

// The platform's general exception: the tool's own failures use it directly.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  template <typename... Args>
  static Exception CreateFmt(const char* fmt, Args... args) {
    return Exception(FormatText(fmt, args...));
  }
  const std::string& Message() const { return message_; }

 private:
  std::string message_ = what();
};

// A broken internal invariant; never abort, so the caller still gets its error line.
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A value outside the range an operation accepts.
class EArgumentOutOfRangeException : public Exception {
 public:
  using Exception::Exception;
};

class EDivByZero : public Exception {
 public:
  EDivByZero() : Exception("Division by zero") {}
};

// Raises EAssertionFailed with Message when Condition is false.
inline void Assert(bool condition, const char* message) {
  if (!condition) throw EAssertionFailed(message);
}
