// Secret bytes are wiped by their allocator whenever storage goes back: at the end of their
// life, when they grow and when an exception unwinds them.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dec/core/DECSecretBytes.h"

namespace {

// Keeps a copy of every block the wiping allocator returns, taken just before it is freed.
std::vector<TBytes> gReleased;

template <typename T>
struct TInspectingAllocator : std::allocator<T> {
  using value_type = T;
  TInspectingAllocator() = default;
  template <typename U>
  TInspectingAllocator(const TInspectingAllocator<U>&) noexcept {}
  void deallocate(T* p, std::size_t n) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
    gReleased.emplace_back(bytes, bytes + n * sizeof(T));
    std::allocator<T>::deallocate(p, n);
  }
};

using TInspectedSecret =
    std::vector<std::uint8_t, TWipingAllocator<std::uint8_t, TInspectingAllocator<std::uint8_t>>>;

bool AllReleasedZero() {
  for (const TBytes& block : gReleased)
    if (block != TBytes(block.size(), 0)) return false;
  return true;
}

TEST(SecretBytes, StorageIsZeroWheneverItIsReleased) {
  struct Case {
    const char* name;
    std::size_t releases;
    void (*use)();
  };
  const Case cases[] = {
      {"end of life", 1, [] { TInspectedSecret key(40, 0xA5); }},
      {"growth", 2,
       [] {
         TInspectedSecret key(16, 0x5A);
         key.resize(key.capacity() + 1, 0x5A);
       }},
      {"exception", 1,
       [] {
         try {
           TInspectedSecret key(24, 0xC3);
           throw std::runtime_error("key derivation failed");
         } catch (const std::runtime_error&) {
         }
       }},
  };
  for (const Case& c : cases) {
    gReleased.clear();
    c.use();
    EXPECT_EQ(gReleased.size(), c.releases) << c.name;
    EXPECT_TRUE(AllReleasedZero()) << c.name;
  }
}

TEST(SecretBytes, KeptSecretTakesOverPlainBytes) {
  TBytes plain{0x11, 0x22, 0x33};
  const TSecretBytes kept = KeptSecret(std::move(plain));
  EXPECT_EQ(RevealedBytes(kept), (TBytes{0x11, 0x22, 0x33}));
  EXPECT_TRUE(plain.empty());
}

}  // namespace
