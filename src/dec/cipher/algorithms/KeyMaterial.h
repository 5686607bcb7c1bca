#pragma once
// Helpers of the algorithm classes: a key copied into a zero-filled area (a shorter key
// behaves like the key followed by zero bytes), wiped when it goes out of scope, and the
// typed view of the key schedule kept in the cipher's additional buffer.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dec/core/DECUtil.h"

template <std::size_t N>
class TZeroPaddedKey {
 public:
  TZeroPaddedKey(const void* key, std::int32_t size) {
    std::memset(Bytes, 0, N);
    std::memcpy(Bytes, key, std::min(N, static_cast<std::size_t>(std::max(size, 0))));
  }
  ~TZeroPaddedKey() { WipeBuffer(Bytes, N); }
  TZeroPaddedKey(const TZeroPaddedKey&) = delete;
  TZeroPaddedKey& operator=(const TZeroPaddedKey&) = delete;

  std::uint8_t Bytes[N];
};

// The schedule types are plain arrays of integers, laid into the suitably aligned buffer.
template <typename T>
T& ScheduleIn(std::uint8_t* buffer) {
  static_assert(alignof(T) <= 8);
  return *reinterpret_cast<T*>(buffer);
}
template <typename T>
const T& ScheduleIn(const std::uint8_t* buffer) {
  static_assert(alignof(T) <= 8);
  return *reinterpret_cast<const T*>(buffer);
}

inline const std::uint8_t* Bytes(const void* p) { return static_cast<const std::uint8_t*>(p); }
inline std::uint8_t* Bytes(void* p) { return static_cast<std::uint8_t*>(p); }
