// A hash instance clears its chaining state and digest when it ends, wherever it lived: an
// instance built in storage of the test's own stands for one on the stack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

#include "dec/hash/algorithms/HashBCrypt.h"
#include "dec/hash/algorithms/HashHaval.h"
#include "dec/hash/algorithms/HashMD2.h"
#include "dec/hash/algorithms/HashMD4.h"
#include "dec/hash/algorithms/HashPanama.h"
#include "dec/hash/algorithms/HashSHA256.h"
#include "dec/hash/algorithms/HashSHA3.h"
#include "dec/hash/algorithms/HashSHA512.h"
#include "dec/hash/algorithms/HashSapphire.h"
#include "dec/hash/algorithms/HashSnefru.h"
#include "dec/hash/algorithms/HashSquare.h"
#include "dec/hash/algorithms/HashWhirlpool.h"

namespace {

// One class for each class that keeps state of its own.
using TStateHoldingHashes =
    testing::Types<THash_MD2, THash_MD5, THash_SHA256, THash_SHA512, THash_SHA3_256, THash_Haval256,
                   THash_Panama, THash_Sapphire, THash_Snefru256, THash_Square, THash_Whirlpool1,
                   THash_BCrypt>;

template <typename T>
class HashInstanceWipe : public testing::Test {};
TYPED_TEST_SUITE(HashInstanceWipe, TStateHoldingHashes);

TYPED_TEST(HashInstanceWipe, DestroyedInstanceLeavesNoDigestBehind) {
  alignas(TypeParam) std::byte storage[sizeof(TypeParam)];
  auto* hash = new (storage) TypeParam();
  if constexpr (std::is_same_v<TypeParam, THash_BCrypt>) {
    hash->SetSalt(TBytes(16, 0x21));
    hash->SetCost(THash_BCrypt::MinCost());
  }
  const TBytes digest = hash->CalcBytes(TBytes(50, 0x61));
  const auto holdsDigest = [&] {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(storage);
    return std::search(bytes, bytes + sizeof storage, digest.begin(), digest.end()) !=
           bytes + sizeof storage;
  };
  ASSERT_TRUE(holdsDigest()) << "the digest is expected inside the instance";
  hash->~TypeParam();
  EXPECT_FALSE(holdsDigest());
}

}  // namespace
