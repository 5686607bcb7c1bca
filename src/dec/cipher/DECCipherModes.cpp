#include "dec/cipher/DECCipherModes.h"

#include <algorithm>
#include <cstring>

#include "dec/cipher/DECCipherModesGCM.h"
#include "dec/core/DECUtil.h"
#include "dec/core/DECXor.h"

DEC_DEFINE_ABSTRACT_CIPHER_CLASS(TDECCipherModes, TDECCipher);

namespace {

// Whole runs of ciphertext blocks are saved here before they are decrypted in place.
constexpr std::size_t kRunBytes = 512;

// The XOR half of CTSx decoding over Count decrypted blocks in Dest: each block takes the
// running feedback, which then takes the block's ciphertext. Whole 64-bit words stay in
// registers for the usual block sizes.
void UnchainCTSx(std::uint8_t* feedback, const std::uint8_t* cipher, std::uint8_t* dest,
                 std::size_t count, std::size_t bs) {
  constexpr std::size_t kMaxWords = 4;
  if (bs % 8 != 0 || bs > 8 * kMaxWords) {
    for (std::size_t j = 0; j < count; ++j) {
      XorInto(dest + j * bs, feedback, bs);
      XorInto(feedback, cipher + j * bs, bs);
    }
    return;
  }
  if (bs == 16) {
    // Two named words: the chain through the feedback stays in registers.
    std::uint64_t f0, f1;
    std::memcpy(&f0, feedback, 8);
    std::memcpy(&f1, feedback + 8, 8);
    for (std::size_t j = 0; j < count; ++j, dest += 16, cipher += 16) {
      std::uint64_t d0, d1, c0, c1;
      std::memcpy(&d0, dest, 8);
      std::memcpy(&d1, dest + 8, 8);
      std::memcpy(&c0, cipher, 8);
      std::memcpy(&c1, cipher + 8, 8);
      d0 ^= f0;
      d1 ^= f1;
      f0 ^= c0;
      f1 ^= c1;
      std::memcpy(dest, &d0, 8);
      std::memcpy(dest + 8, &d1, 8);
    }
    std::memcpy(feedback, &f0, 8);
    std::memcpy(feedback + 8, &f1, 8);
    return;
  }
  const std::size_t words = bs / 8;
  std::uint64_t f[kMaxWords];
  std::memcpy(f, feedback, bs);
  for (std::size_t j = 0; j < count; ++j, dest += bs, cipher += bs) {
    for (std::size_t k = 0; k < words; ++k) {
      std::uint64_t d, c;
      std::memcpy(&d, dest + 8 * k, 8);
      std::memcpy(&c, cipher + 8 * k, 8);
      d ^= f[k];
      f[k] ^= c;
      std::memcpy(dest + 8 * k, &d, 8);
    }
  }
  std::memcpy(feedback, f, bs);
}

// The common walk of the full-block feedback modes: finish the key block left over from
// the previous call, then whole blocks, then a tail whose unused key bytes stay for the
// next call. NewKeyBlock() prepares a key block; Process(src, dst, pos, n) handles n bytes
// against key block positions pos ... pos + n - 1.
template <typename NewKeyBlock, typename Process>
void RunFeedbackMode(std::int32_t& index, std::int32_t bs, const std::uint8_t* source,
                     std::uint8_t* dest, std::int32_t size, NewKeyBlock newKeyBlock,
                     Process process) {
  if (index > 0) {
    const std::int32_t n = std::min(bs - index, size);
    process(source, dest, index, n);
    index += n;
    if (index < bs) return;
    index = 0;
    source += n;
    dest += n;
    size -= n;
  }
  std::int32_t i = 0;
  for (; i < size - bs; i += bs) {
    newKeyBlock();
    process(source + i, dest + i, 0, bs);
  }
  const std::int32_t rest = size - i;
  if (rest > 0) {
    newKeyBlock();
    process(source + i, dest + i, 0, rest);
    index = rest;
  }
}

}  // namespace

TDECCipherModes::~TDECCipherModes() = default;

void TDECCipherModes::Encode(const void* source, void* dest, std::int32_t dataSize) {
  CheckState(StateBit(csInitialized) | StateBit(csEncode) | StateBit(csDone));
  Dispatch(source, dest, dataSize, true);
}

void TDECCipherModes::Decode(const void* source, void* dest, std::int32_t dataSize) {
  CheckState(StateBit(csInitialized) | StateBit(csDecode) | StateBit(csDone));
  Dispatch(source, dest, dataSize, false);
}

void TDECCipherModes::Dispatch(const void* source, void* dest, std::int32_t dataSize,
                               bool encoding) {
  using Operation = void (TDECCipherModes::*)(const std::uint8_t*, std::uint8_t*, std::int32_t);
  // Indexed by TCipherMode.
  static constexpr Operation kEncode[] = {
      &TDECCipherModes::EncodeCTSx, &TDECCipherModes::EncodeCBCx, &TDECCipherModes::EncodeCFB8,
      &TDECCipherModes::EncodeCFBx, &TDECCipherModes::EncodeOFB8, &TDECCipherModes::EncodeOFBx,
      &TDECCipherModes::EncodeCFS8, &TDECCipherModes::EncodeCFSx, &TDECCipherModes::EncodeECBx,
      &TDECCipherModes::EncodeGCM};
  static constexpr Operation kDecode[] = {
      &TDECCipherModes::DecodeCTSx, &TDECCipherModes::DecodeCBCx, &TDECCipherModes::DecodeCFB8,
      &TDECCipherModes::DecodeCFBx, &TDECCipherModes::DecodeOFB8, &TDECCipherModes::DecodeOFBx,
      &TDECCipherModes::DecodeCFS8, &TDECCipherModes::DecodeCFSx, &TDECCipherModes::DecodeECBx,
      &TDECCipherModes::DecodeGCM};
  Assert(FMode <= cmGCM, "Unknown cipher mode");
  const Operation operation = (encoding ? kEncode : kDecode)[FMode];
  (this->*operation)(static_cast<const std::uint8_t*>(source), static_cast<std::uint8_t*>(dest),
                     std::max(dataSize, 0));
}

namespace {

[[noreturn]] void RaiseGCMBlockSize() {
  throw EDECCipherException::CreateFmt("Block size must be %0:d bit for selected mode %1:s", 128,
                                       "cmGCM");
}

}  // namespace

void TDECCipherModes::ApplyMode() {
  if (FMode == cmGCM) {
    if (InstanceContext().BlockSize != 16) RaiseGCMBlockSize();
    FGCM = std::make_unique<TGCM>();
  } else {
    FGCM.reset();
  }
}

void TDECCipherModes::InitAuthentication(const TBytes& iVector) {
  if (FMode != cmGCM) return;
  Engine().Init([this](const std::uint8_t* s, std::uint8_t* d,
                       std::size_t blocks) { DoEncodeBlocks(s, d, blocks); },
                iVector, CounterHashMethod());
}

void TDECCipherModes::Done() {
  TDECCipher::Done();
  if (FMode != cmGCM || !FGCM) return;
  const TBytes& expected = FGCM->ExpectedAuthenticationTag();
  if (!expected.empty() && !ConstantTimeEqual(expected, FGCM->CalculatedAuthenticationTag()))
    throw EDECCipherAuthenticationException(
        "Calculated authentication value does not match given expected value");
}

// Galois/Counter Mode --------------------------------------------------------------------

TGCM& TDECCipherModes::Engine() const {
  if (FMode != cmGCM)
    throw EDECCipherException::CreateFmt("Invalid mode for this method. Mode must be %0:s",
                                         "cmGCM");
  // cmGCM stays selected after a refused block size, but without an engine.
  if (!FGCM) RaiseGCMBlockSize();
  return *FGCM;
}

void TDECCipherModes::EncodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size) {
  Engine().EncodeGCM(source, dest, size);
}

void TDECCipherModes::DecodeGCM(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size) {
  Engine().DecodeGCM(source, dest, size);
}

TBytes TDECCipherModes::DataToAuthenticate() const { return Engine().DataToAuthenticate(); }

void TDECCipherModes::SetDataToAuthenticate(const TBytes& data) {
  Engine().SetDataToAuthenticate(data);
}

std::int32_t TDECCipherModes::AuthenticationResultBitLength() const {
  return static_cast<std::int32_t>(Engine().AuthenticationTagBitLength());
}

void TDECCipherModes::SetAuthenticationResultBitLength(std::int32_t bitLength) {
  TGCM& engine = Engine();
  if (bitLength < 0 || bitLength > 128)
    throw EDECCipherException::CreateFmt("Authentication tag length of %d bit not supported",
                                         bitLength);
  engine.SetAuthenticationTagBitLength(static_cast<std::uint32_t>(bitLength));
}

TBytes TDECCipherModes::CalculatedAuthenticationResult() const {
  return Engine().CalculatedAuthenticationTag();
}

TBytes TDECCipherModes::ExpectedAuthenticationResult() const {
  return Engine().ExpectedAuthenticationTag();
}

void TDECCipherModes::SetExpectedAuthenticationResult(const TBytes& tag) {
  Engine().SetExpectedAuthenticationTag(tag);
}

TStandardBitLengths TDECCipherModes::GetStandardAuthenticationTagBitLengths() const {
  if (FMode != cmGCM) return {0};
  return TGCM::GetStandardAuthenticationTagBitLengths();
}

// ECBx ----------------------------------------------------------------------------------

void TDECCipherModes::ECBx(const std::uint8_t* source, std::uint8_t* dest, std::int32_t size,
                           bool encoding) {
  const std::int32_t blockSize = InstanceContext().BlockSize;
  const TCipherState running = encoding ? csEncode : csDecode;
  if (blockSize == 1) {
    if (encoding)
      DoEncode(source, dest, size);
    else
      DoDecode(source, dest, size);
    FState = running;
    return;
  }
  const std::int32_t bs = FBufferSize;
  const std::int32_t blocks = size / bs;
  if (blocks > 0) {
    if (encoding)
      DoEncodeBlocks(source, dest, static_cast<std::size_t>(blocks));
    else
      DoDecodeBlocks(source, dest, static_cast<std::size_t>(blocks));
  }
  const std::int32_t i = blocks * bs;
  const std::int32_t rest = size - i;
  if (rest > 0) {
    if (rest % blockSize != 0) {
      FState = csPadded;
      throw EDECCipherException::CreateFmt(
          "Message length for mode %0:s must be a multiple of %1:d bytes",
          CipherModeName(FMode).c_str(), blockSize);
    }
    if (encoding)
      DoEncode(source + i, dest + i, rest);
    else
      DoDecode(source + i, dest + i, rest);
  }
  FState = running;
}

void TDECCipherModes::EncodeECBx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  ECBx(source, dest, size, true);
}

void TDECCipherModes::DecodeECBx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  ECBx(source, dest, size, false);
}

// 8-bit feedback modes: one block encryption per byte ----------------------------------

void TDECCipherModes::EncodeCFB8(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  const std::size_t last = static_cast<std::size_t>(FBufferSize) - 1;
  for (std::int32_t i = 0; i < size; ++i) {
    DoEncode(FFeedback, FBuffer, FBufferSize);
    std::memmove(FFeedback, FFeedback + 1, last);
    const std::uint8_t c = source[i] ^ FBuffer[0];
    dest[i] = c;
    FFeedback[last] = c;
  }
  FState = csEncode;
}

void TDECCipherModes::DecodeCFB8(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  const std::size_t last = static_cast<std::size_t>(FBufferSize) - 1;
  for (std::int32_t i = 0; i < size; ++i) {
    DoEncode(FFeedback, FBuffer, FBufferSize);
    std::memmove(FFeedback, FFeedback + 1, last);
    const std::uint8_t c = source[i];
    FFeedback[last] = c;
    dest[i] = c ^ FBuffer[0];
  }
  FState = csDecode;
}

void TDECCipherModes::EncodeOFB8(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  const std::size_t last = static_cast<std::size_t>(FBufferSize) - 1;
  for (std::int32_t i = 0; i < size; ++i) {
    DoEncode(FFeedback, FBuffer, FBufferSize);
    std::memmove(FFeedback, FFeedback + 1, last);
    FFeedback[last] = FBuffer[0];
    dest[i] = source[i] ^ FBuffer[0];
  }
  FState = csEncode;
}

void TDECCipherModes::DecodeOFB8(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  EncodeOFB8(source, dest, size);
  FState = csDecode;
}

void TDECCipherModes::EncodeCFS8(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  const std::size_t last = static_cast<std::size_t>(FBufferSize) - 1;
  for (std::int32_t i = 0; i < size; ++i) {
    DoEncode(FFeedback, FBuffer, FBufferSize);
    const std::uint8_t c = source[i] ^ FBuffer[0];
    dest[i] = c;
    std::memmove(FFeedback, FFeedback + 1, last);
    FFeedback[last] ^= c;
  }
  FState = csEncode;
}

void TDECCipherModes::DecodeCFS8(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  const std::size_t last = static_cast<std::size_t>(FBufferSize) - 1;
  for (std::int32_t i = 0; i < size; ++i) {
    DoEncode(FFeedback, FBuffer, FBufferSize);
    std::memmove(FFeedback, FFeedback + 1, last);
    const std::uint8_t c = source[i];
    FFeedback[last] ^= c;
    dest[i] = c ^ FBuffer[0];
  }
  FState = csDecode;
}

// Full-block feedback modes, continuable at any byte -----------------------------------

void TDECCipherModes::EncodeCFBx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  FState = csEncode;
  RunFeedbackMode(
      FBufferIndex, FBufferSize, source, dest, size,
      [this] { DoEncode(FFeedback, FBuffer, FBufferSize); },
      [this](const std::uint8_t* s, std::uint8_t* d, std::int32_t pos, std::int32_t n) {
        XorTo(d, s, FBuffer + pos, static_cast<std::size_t>(n));
        std::memcpy(FFeedback + pos, d, static_cast<std::size_t>(n));
      });
}

void TDECCipherModes::DecodeCFBx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  FState = csDecode;
  RunFeedbackMode(
      FBufferIndex, FBufferSize, source, dest, size,
      [this] { DoEncode(FFeedback, FBuffer, FBufferSize); },
      [this](const std::uint8_t* s, std::uint8_t* d, std::int32_t pos, std::int32_t n) {
        std::memcpy(FFeedback + pos, s, static_cast<std::size_t>(n));
        XorTo(d, FFeedback + pos, FBuffer + pos, static_cast<std::size_t>(n));
      });
}

void TDECCipherModes::EncodeOFBx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  FState = csEncode;
  RunFeedbackMode(
      FBufferIndex, FBufferSize, source, dest, size,
      [this] { DoEncode(FFeedback, FFeedback, FBufferSize); },
      [this](const std::uint8_t* s, std::uint8_t* d, std::int32_t pos, std::int32_t n) {
        XorTo(d, s, FFeedback + pos, static_cast<std::size_t>(n));
      });
}

void TDECCipherModes::DecodeOFBx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  EncodeOFBx(source, dest, size);
  FState = csDecode;
}

void TDECCipherModes::EncodeCFSx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  FState = csEncode;
  RunFeedbackMode(
      FBufferIndex, FBufferSize, source, dest, size,
      [this] { DoEncode(FFeedback, FBuffer, FBufferSize); },
      [this](const std::uint8_t* s, std::uint8_t* d, std::int32_t pos, std::int32_t n) {
        XorTo(d, s, FBuffer + pos, static_cast<std::size_t>(n));
        XorInto(FFeedback + pos, d, static_cast<std::size_t>(n));
      });
}

void TDECCipherModes::DecodeCFSx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  FState = csDecode;
  RunFeedbackMode(
      FBufferIndex, FBufferSize, source, dest, size,
      [this] { DoEncode(FFeedback, FBuffer, FBufferSize); },
      [this](const std::uint8_t* s, std::uint8_t* d, std::int32_t pos, std::int32_t n) {
        // The register takes the ciphertext before Dest (maybe Source) is written.
        XorInto(FFeedback + pos, s, static_cast<std::size_t>(n));
        XorTo(d, s, FBuffer + pos, static_cast<std::size_t>(n));
      });
}

// The library's block chaining modes ----------------------------------------------------

// CBCx and CTSx differ only in how the feedback follows the ciphertext (Accumulate: XORed
// in, CTSx; replaced, CBCx) and in the byte mode that ends a message with a partial block.
void TDECCipherModes::EncodeChained(const std::uint8_t* source, std::uint8_t* dest,
                                    std::int32_t size, bool accumulate) {
  const std::int32_t blocks = size / FBufferSize;
  if (blocks > 0)
    DoEncodeChain(FFeedback, source, dest, static_cast<std::size_t>(blocks), accumulate);
  const std::int32_t i = blocks * FBufferSize;
  if (size - i > 0) {
    if (accumulate)
      EncodeCFS8(source + i, dest + i, size - i);
    else
      EncodeCFB8(source + i, dest + i, size - i);
    FState = csPadded;
  } else {
    FState = csEncode;
  }
}

void TDECCipherModes::DoDecodeChain(std::uint8_t* feedback, const std::uint8_t* source,
                                    std::uint8_t* dest, std::size_t count, bool accumulate) {
  const std::size_t bs = static_cast<std::size_t>(FBufferSize);
  std::uint8_t run[kRunBytes];
  const bool inPlace = source == dest;
  // A block longer than the run buffer is saved in the work buffer instead, one at a time.
  const std::size_t perRun = bs <= kRunBytes ? kRunBytes / bs : 1;
  std::uint8_t* saved = bs <= kRunBytes ? run : FBuffer;
  while (count > 0) {
    const std::size_t n = std::min(count, perRun);
    const std::size_t bytes = n * bs;
    const std::uint8_t* cipher = source;
    if (inPlace) {
      std::memcpy(saved, source, bytes);
      cipher = saved;
    }
    DoDecodeBlocks(source, dest, n);
    if (accumulate) {
      UnchainCTSx(feedback, cipher, dest, n, bs);
    } else {
      XorInto(dest, feedback, bs);
      XorInto(dest + bs, cipher, bytes - bs);
      std::memcpy(feedback, cipher + bytes - bs, bs);
    }
    source += bytes;
    dest += bytes;
    count -= n;
  }
}

void TDECCipherModes::DecodeChained(const std::uint8_t* source, std::uint8_t* dest,
                                    std::int32_t size, bool accumulate) {
  const std::int32_t blocks = size / FBufferSize;
  if (blocks > 0)
    DoDecodeChain(FFeedback, source, dest, static_cast<std::size_t>(blocks), accumulate);
  const std::int32_t i = blocks * FBufferSize;
  if (size - i > 0) {
    if (accumulate)
      DecodeCFS8(source + i, dest + i, size - i);
    else
      DecodeCFB8(source + i, dest + i, size - i);
    FState = csPadded;
  } else {
    FState = csDecode;
  }
}

void TDECCipherModes::EncodeCBCx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  EncodeChained(source, dest, size, false);
}

void TDECCipherModes::DecodeCBCx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  DecodeChained(source, dest, size, false);
}

void TDECCipherModes::EncodeCTSx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  EncodeChained(source, dest, size, true);
}

void TDECCipherModes::DecodeCTSx(const std::uint8_t* source, std::uint8_t* dest,
                                 std::int32_t size) {
  DecodeChained(source, dest, size, true);
}
