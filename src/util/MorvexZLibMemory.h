#pragma once
// zlib's windows and tables hold plaintext: every zlib stream of the tool allocates through
// these, so its memory is zeroed before it goes back to the heap.

#include <zlib.h>

// Sets the stream's allocator; call before deflateInit2 or inflateInit2.
void UseWipingAllocator(z_stream& stream);
