/*
 * Moves words between memory and registers by copying bytes. The LE functions pass the host's
 * bytes through and the BE ones swap them, which is right only on a little-endian host, so the
 * header refuses to compile for others.
 */
#pragma once
// Unaligned loads and stores in either byte order, and byte swaps. Every algorithm reads
// and writes words through these, so no code depends on alignment or host byte order.

#include <bit>
#include <cstdint>
#include <cstring>

constexpr std::uint16_t ByteSwap16(std::uint16_t v) { return __builtin_bswap16(v); }
constexpr std::uint32_t ByteSwap32(std::uint32_t v) { return __builtin_bswap32(v); }
constexpr std::uint64_t ByteSwap64(std::uint64_t v) { return __builtin_bswap64(v); }

// memcpy instead of a pointer cast: a cast would break the alignment and aliasing rules. T must be
// trivially copyable.
template <typename T>
inline T LoadNative(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
inline void StoreNative(void* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// Without this check a big-endian host would build and get both families reversed.
static_assert(std::endian::native == std::endian::little, "little-endian hosts only");

inline std::uint16_t LoadLE16(const void* p) { return LoadNative<std::uint16_t>(p); }
inline std::uint32_t LoadLE32(const void* p) { return LoadNative<std::uint32_t>(p); }
inline std::uint64_t LoadLE64(const void* p) { return LoadNative<std::uint64_t>(p); }
// The bytes 12 34 load natively as 0x3412, and the swap gives 0x1234.
inline std::uint16_t LoadBE16(const void* p) { return ByteSwap16(LoadNative<std::uint16_t>(p)); }
inline std::uint32_t LoadBE32(const void* p) { return ByteSwap32(LoadNative<std::uint32_t>(p)); }
inline std::uint64_t LoadBE64(const void* p) { return ByteSwap64(LoadNative<std::uint64_t>(p)); }
inline void StoreLE16(void* p, std::uint16_t v) { StoreNative(p, v); }
inline void StoreLE32(void* p, std::uint32_t v) { StoreNative(p, v); }
inline void StoreLE64(void* p, std::uint64_t v) { StoreNative(p, v); }
inline void StoreBE16(void* p, std::uint16_t v) { StoreNative(p, ByteSwap16(v)); }
inline void StoreBE32(void* p, std::uint32_t v) { StoreNative(p, ByteSwap32(v)); }
inline void StoreBE64(void* p, std::uint64_t v) { StoreNative(p, ByteSwap64(v)); }
