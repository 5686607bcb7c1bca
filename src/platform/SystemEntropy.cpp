/*
 * Fills the buffer from getrandom, and reads /dev/urandom instead when that call fails.
 */
#include "platform/SystemEntropy.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>

bool ReadSystemEntropy(std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = getrandom(out + done, size - done, 0);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (done == size) return true;
  // Starts again at the beginning of the buffer, overwriting whatever getrandom delivered before
  // it failed.
  std::FILE* device = std::fopen("/dev/urandom", "rb");
  if (device == nullptr) return false;
  const bool ok = std::fread(out, 1, size, device) == size;
  std::fclose(device);
  return ok;
}
