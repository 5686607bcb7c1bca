#pragma once
// TSecretBytes: a byte array for keys, pads and derived material. Every piece of storage
// it gives back, on growth, on exceptions and at the end of its life, is wiped first, so
// no path needs a wipe of its own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "dec/core/DECTypes.h"
#include "dec/core/DECUtil.h"

// An allocator that wipes with WipeBuffer before it hands storage back to Upstream.
template <typename T, typename Upstream = std::allocator<T>>
class TWipingAllocator : public Upstream {
  using Traits = std::allocator_traits<Upstream>;

 public:
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = TWipingAllocator<U, typename Traits::template rebind_alloc<U>>;
  };

  TWipingAllocator() = default;
  template <typename U, typename UpstreamU>
  TWipingAllocator(const TWipingAllocator<U, UpstreamU>& other) noexcept : Upstream(other) {}

  void deallocate(T* p, std::size_t n) {
    WipeBuffer(p, n * sizeof(T));
    Traits::deallocate(*this, p, n);
  }
};

using TSecretBytes = std::vector<std::uint8_t, TWipingAllocator<std::uint8_t>>;

// The boundary to the public interface, whose arrays are plain TBytes.
inline TBytes RevealedBytes(TByteView secret) { return TBytes(secret.begin(), secret.end()); }

// The way back: takes over bytes the public interface handed out as plain TBytes and wipes
// the storage they came in.
inline TSecretBytes KeptSecret(TBytes&& plain) {
  TSecretBytes secret(plain.begin(), plain.end());
  WipeBytes(plain);
  return secret;
}

// Wipes objects that hold a secret in place (chaining values, key registers, sponges):
// the destructors of state-holding classes call it, so instances on the stack and in
// containers are cleared as well as those on the heap.
template <typename... T>
void WipeObjects(T&... objects) {
  static_assert((std::is_trivially_copyable_v<T> && ...), "only plain data can be wiped in place");
  (WipeBuffer(&objects, sizeof objects), ...);
}
