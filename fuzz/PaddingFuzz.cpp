// Padding removal of every padding class on arbitrary data, in its byte, raw-string and
// UTF-16 forms, and the round trip through AddPadding. Input: one byte choosing the class,
// one byte choosing the block size (0 ... 248 as such, then odd sizes a cipher never has),
// then the data.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "dec/cipher/DECCipherPaddings.h"

namespace {

constexpr TDECPaddingClass kPaddings[] = {&PKCS7Padding, &PKCS5Padding, &ANSI_X9_23_Padding,
                                          &ISO10126Padding, &ISO7816Padding};

std::int32_t BlockSizeOf(std::uint8_t selector) {
  constexpr std::int32_t kOddSizes[] = {256,
                                        4096,
                                        -1,
                                        -8,
                                        std::numeric_limits<std::int32_t>::min(),
                                        1 << 30,
                                        std::numeric_limits<std::int32_t>::max()};
  constexpr std::uint8_t kFirstOdd = 256 - std::size(kOddSizes);
  return selector < kFirstOdd ? selector : kOddSizes[selector - kFirstOdd];
}

// AddPadding allocates up to a block, so only block sizes a cipher could have are padded.
constexpr std::int32_t kLargestPaddedBlock = 4096;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpLibraryAsTheToolsDo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  if (size < 2) return 0;
  const TPaddingBase& padding = *kPaddings[input[0] % std::size(kPaddings)];
  const std::int32_t blockSize = BlockSizeOf(input[1]);
  const TBytes data(input + 2, input + size);

  const bool valid = padding.HasValidPadding(data, blockSize);
  bool removed = false;
  RefusalIsFine([&] {
    const TBytes stripped = padding.RemovePadding(data, blockSize);
    removed = true;
    FuzzCheck(
        stripped.size() < data.size() && std::equal(stripped.begin(), stripped.end(), data.begin()),
        "removal only drops trailing bytes");
  });
  FuzzCheck(valid == removed, "RemovePadding succeeds exactly on valid padding");

  RefusalIsFine([&] { padding.RemovePadding(RawByteString(data.begin(), data.end()), blockSize); });
  std::u16string units(data.size() / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data.data(), units.size() * 2);
  RefusalIsFine([&] { padding.RemovePadding(units, blockSize); });

  if (blockSize <= kLargestPaddedBlock) {
    RefusalIsFine([&] {
      const TBytes padded = padding.AddPadding(data, blockSize);
      FuzzCheck(padding.HasValidPadding(padded, blockSize), "added padding is valid");
      FuzzCheck(padding.RemovePadding(padded, blockSize) == data, "removal undoes padding");
    });
  }
  return 0;
}
