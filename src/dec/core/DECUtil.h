#pragma once
// Stateless buffer services: wiping memory and stream regions, byte and bit order,
// XOR, and byte-array comparisons (the constant-time one for every MAC, tag and HMAC).

#include <cstddef>
#include <cstdint>

#include "dec/core/DECTypes.h"

class TStream;

// Four full overwrites with 0x55, 0xAA, 0xFF, 0x00; nothing happens when Size is 0.
void WipeBuffer(void* buffer, std::size_t size);
// Overwrites a stream region four times: Size <= 0 wipes from 0 to the end, otherwise
// min(Size, Size() - Position()) bytes from the current position. Each pass is flushed
// to the device before the next begins.
void WipeStream(TStream& stream, std::int64_t size = 0);
// WipeBuffer over the content, then empties the array.
void WipeBytes(TBytes& bytes);
void WipeBytes(std::string& bytes);

void XorBuffers(const void* source1, const void* source2, std::size_t size, void* dest);
std::uint32_t SwapUInt32(std::uint32_t value);
void SwapUInt32Buffer(const void* source, void* dest, std::size_t count);
std::uint64_t SwapInt64(std::uint64_t value);
void SwapInt64Buffer(const void* source, void* dest, std::size_t count);
void ReverseBytes(void* buffer, std::size_t size);
std::uint32_t ReverseBits(std::uint32_t value);

bool BytesEqual(TByteView a, TByteView b);
// The same answer as BytesEqual, in time that depends only on the lengths.
bool ConstantTimeEqual(TByteView a, TByteView b);
