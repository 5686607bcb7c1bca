#pragma once
// What an action raised, for the tests of error paths.

#include <gtest/gtest.h>

#include <exception>
#include <ostream>
#include <string>
#include <typeinfo>
#include <utility>

// The dynamic type and the text of the exception an action raised; both empty when it
// raised none.
struct TRaised {
  std::string Type;
  std::string Message;
  bool operator==(const TRaised&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TRaised& raised) {
  if (raised.Type.empty()) return out << "no exception";
  return out << raised.Type << ": " << raised.Message;
}

template <typename F>
TRaised Raised(F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return {typeid(e).name(), e.what()};
  }
  return {};
}

// Action raises exactly E (not a subclass) with exactly this message.
template <typename E, typename F>
void ExpectError(F&& action, const std::string& message) {
  EXPECT_EQ(Raised(std::forward<F>(action)), (TRaised{typeid(E).name(), message}));
}
