/*
 * Prepares a cipher for a message and finishes it, leaving the algorithm to the DoInit, DoEncode
 * and DoDecode of derived classes. Init validates its arguments, schedules the key, sets the
 * vector and copies it to the feedback register; Done encrypts the final feedback for CalcMAC and
 * rewinds to that vector. They share one allocation, FData, which holds vector, feedback, work
 * buffer and key schedule. FState records how far a message has got, so that SetMode can finish a
 * running one before the mode changes. Init has to run before data is processed, because it builds
 * the schedule DoEncode works with.
 */
#include "dec/cipher/DECCipherBase.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dec/cipher/DECCiphers.h"
#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECUtf16.h"
#include "dec/core/DECUtil.h"

namespace {

// Key schedules are read as words and vectors by the algorithms.
constexpr std::align_val_t kDataAlignment{16};

// Indexed by the enumeration's value, so these tables must keep the order of TCipherMode and
// TPaddingMode.
const char* const kModeNames[] = {"cmCTSx", "cmCBCx", "cmCFB8", "cmCFBx", "cmOFB8",
                                  "cmOFBx", "cmCFS8", "cmCFSx", "cmECBx", "cmGCM"};
const char* const kPaddingNames[] = {"pmNone",       "pmPKCS5",    "pmPKCS7",
                                     "pmANSI_X9_23", "pmISO10126", "pmISO7816"};

// N comes from the array itself: with the ten mode names, 9 gives "cmGCM" and 10 gives "10".
template <std::size_t N>
std::string EnumName(const char* const (&names)[N], unsigned value) {
  return value < N ? names[value] : std::to_string(value);
}

std::int32_t ViewSize(TByteView view) { return static_cast<std::int32_t>(view.size()); }

// The array and string forms of Init: they refuse an empty key where the cipher needs one.
void InitWithKeyView(TDECCipher& cipher, TByteView key, TByteView iVector, std::uint8_t iFiller,
                     TPaddingMode paddingMode) {
  const TCipherContext context = cipher.InstanceContext();
  // An empty key passes for a null cipher, in cmGCM and where KeySize is 0. The mode is read here,
  // so cmGCM counts only if SetMode came before Init. The pointer form of Init does not make this
  // test.
  if (key.empty() && !CipherTypeHas(context.CipherType, ctNull) && cipher.Mode() != cmGCM &&
      context.KeySize > 0)
    throw EDECCipherException("No Keymaterial given (Security Issue)");
  cipher.Init(key.data(), ViewSize(key), iVector.data(), ViewSize(iVector), iFiller, paddingMode);
}

}  // namespace

std::string CipherModeName(TCipherMode mode) { return EnumName(kModeNames, mode); }
std::string PaddingModeName(TPaddingMode mode) { return EnumName(kPaddingNames, mode); }

constinit const TDECCipherClassDesc TDECCipher::ClassDesc{
    {"TDECCipher", nullptr, TDECFamily::Cipher, nullptr}, &TDECCipher::Context};

TCipherContext TDECCipher::Context() { RaiseAbstractError(ClassDesc.ShortName()); }

std::unique_ptr<TDECCipher> CreateCipher(TDECCipherClass cls) {
  if (cls->Factory == nullptr) RaiseAbstractError(cls->ShortName());
  return std::unique_ptr<TDECCipher>(static_cast<TDECCipher*>(cls->Factory()));
}

// Lays out FData. With a 16-byte buffer, a 480-byte schedule and a backup, it takes 3 * 16 + 480 +
// 480 = 1008 bytes: vector at 0, feedback at 16, work buffer at 32, schedule at 48, backup at 528.
// Without a backup FAdditionalBufferBackup stays null, which the methods below use as their test.
TDECCipher::TDECCipher(const TDECCipherClassDesc& cls) : TDECObject(&cls), FContext(cls.Context()) {
  FBufferSize = FContext.BufferSize;
  FAdditionalBufferSize = FContext.AdditionalBufferSize;
  FDataSize = 3 * FBufferSize + FAdditionalBufferSize;
  if (FContext.NeedsAdditionalBufferBackup) FDataSize += FAdditionalBufferSize;
  FData = static_cast<std::uint8_t*>(::operator new(Size(FDataSize), kDataAlignment));
  FInitializationVector = FData;
  FFeedback = FInitializationVector + FBufferSize;
  FBuffer = FFeedback + FBufferSize;
  FAdditionalBuffer = FBuffer + FBufferSize;
  if (FContext.NeedsAdditionalBufferBackup)
    FAdditionalBufferBackup = FAdditionalBuffer + FAdditionalBufferSize;
  // The padding class starts as none (pmNone) in the formatted layer's own initialiser.
  FState = csNew;
  // operator new leaves the bytes undefined. Inside a constructor this virtual call reaches
  // TDECCipher's own version, not an override.
  WipeBuffers();
}

TDECCipher::~TDECCipher() {
  // Key schedule and feedback are wiped while the memory is still owned. The other pointers lie
  // inside FData, so there is one block to free.
  WipeBuffer(FData, Size(FDataSize));
  ::operator delete(FData, kDataAlignment);
  FData = FBuffer = FInitializationVector = FFeedback = nullptr;
  FAdditionalBuffer = FAdditionalBufferBackup = nullptr;
}

TCipherContext TDECCipher::InstanceContext() const { return FContext; }

TDECCipherClass TDECCipher::CipherClass() const {
  // The cast holds because the constructor accepts nothing but a TDECCipherClassDesc.
  return static_cast<TDECCipherClass>(ClassType());
}

TDECCipherClass TDECCipher::ClassByName(const std::string& name) {
  return static_cast<TDECCipherClass>(ClassList().ClassByName(name));
}

TDECCipherClass TDECCipher::ClassByIdentity(std::int64_t identity) {
  return static_cast<TDECCipherClass>(ClassList().ClassByIdentity(identity));
}

// The order matters: an empty vector is made by encrypting, which needs the key schedule. FState
// becomes csInitialized last, so a step that raises leaves the cipher in csNew. The vector's copy
// lives only until InitAuthentication returns.
void TDECCipher::Init(const void* key, std::int32_t size, const void* iVector,
                      std::int32_t iVectorSize, std::uint8_t iFiller, TPaddingMode paddingMode) {
  ValidateInit(size, iVectorSize, paddingMode);
  ScheduleKey(key, size);
  InitAuthentication(PrepareVector(iVector, iVectorSize, iFiller));
  std::memcpy(FFeedback, FInitializationVector, Size(FBufferSize));
  FState = csInitialized;
}

void TDECCipher::ValidateInit(std::int32_t keySize, std::int32_t iVectorSize,
                              TPaddingMode paddingMode) {
  FState = csNew;
  FInitVectorSize = iVectorSize;
  // A key block left over from the previous message belongs to the old key and vector.
  FBufferIndex = 0;
  if (paddingMode != pmNone && CipherTypeHas(FContext.CipherType, ctStream))
    throw EDECCipherException("No padding for stream cipher allowed");
  SetPaddingMode(paddingMode);
  WipeBuffers();
  if (keySize > FContext.KeySize && !CipherTypeHas(FContext.CipherType, ctNull))
    throw EDECCipherException("Keymaterial is too large for use (Security Issue)");
  // In cmGCM the vector may have any length, since it goes to InitAuthentication and is not copied
  // into the one-block register.
  if (iVectorSize > FBufferSize && FMode != cmGCM)
    throw EDECCipherException("Initvector is too large for use (Security Issue)");
}

void TDECCipher::ScheduleKey(const void* key, std::int32_t size) {
  // Algorithms may copy Size bytes from Key unconditionally: never hand them a null pointer
  // or a negative length (which they would read as a huge one).
  static constexpr std::uint8_t kNoKey = 0;
  DoInit(key != nullptr ? key : &kNoKey, std::max(size, 0));
  // Saved before the first encryption can change the schedule; PrepareVector and Done restore from
  // this copy.
  if (FAdditionalBufferBackup != nullptr)
    std::memcpy(FAdditionalBufferBackup, FAdditionalBuffer, Size(FAdditionalBufferSize));
}

TSecretBytes TDECCipher::PrepareVector(const void* iVector, std::int32_t iVectorSize,
                                       std::uint8_t iFiller) {
  // A negative length stands for no vector at all.
  const std::size_t ivLength = iVectorSize > 0 ? Size(iVectorSize) : 0;
  // The filler goes in first and a shorter vector then covers its start: 4 bytes in a 16-byte
  // buffer leave bytes 4 to 15 as iFiller.
  std::memset(FInitializationVector, iFiller, Size(FBufferSize));
  TSecretBytes callerVector(ivLength);
  if (ivLength > 0) std::memcpy(callerVector.data(), iVector, ivLength);
  if (ivLength == 0 || FMode == cmGCM) {
    DoEncode(FInitializationVector, FInitializationVector, FBufferSize);
    // The encryption above may have changed the schedule, and the message must start from the
    // pristine one.
    if (FAdditionalBufferBackup != nullptr)
      std::memcpy(FAdditionalBuffer, FAdditionalBufferBackup, Size(FAdditionalBufferSize));
  } else {
    std::memcpy(FInitializationVector, callerVector.data(), ivLength);
  }
  return callerVector;
}

void TDECCipher::Init(const TBytes& key, const TBytes& iVector, std::uint8_t iFiller,
                      TPaddingMode paddingMode) {
  InitWithKeyView(*this, key, iVector, iFiller, paddingMode);
}

void TDECCipher::Init(const TSecretBytes& key, const TBytes& iVector, std::uint8_t iFiller,
                      TPaddingMode paddingMode) {
  InitWithKeyView(*this, key, iVector, iFiller, paddingMode);
}

void TDECCipher::Init(const RawByteString& key, const RawByteString& iVector, std::uint8_t iFiller,
                      TPaddingMode paddingMode) {
  InitWithKeyView(*this, AsView(key), AsView(iVector), iFiller, paddingMode);
}

void TDECCipher::Init(const std::u16string& key, const std::u16string& iVector,
                      std::uint8_t iFiller, TPaddingMode paddingMode) {
  // Two bytes per character count towards KeySize: a key of 8 characters is 16 bytes. The
  // temporaries last until the call returns, so the views into them stay valid.
  InitWithKeyView(*this, Utf16LEBytesAs<TSecretBytes>(key), Utf16LEBytes(iVector), iFiller,
                  paddingMode);
}

// A second call does nothing, so FBuffer keeps the encrypted feedback for CalcMACBytes. That
// encryption has to precede the copy of the vector over FFeedback. With vector and schedule
// restored, another message can start under the same key.
void TDECCipher::Done() {
  if (FState == csDone) return;
  FState = csDone;
  FBufferIndex = 0;
  DoEncode(FFeedback, FBuffer, FBufferSize);
  std::memcpy(FFeedback, FInitializationVector, Size(FBufferSize));
  if (FAdditionalBufferBackup != nullptr)
    std::memcpy(FAdditionalBuffer, FAdditionalBufferBackup, Size(FAdditionalBufferSize));
}

TBytes TDECCipher::CalcMACBytes(TDECFormatClass format) {
  Done();
  if (FMode == cmECBx) throw EDECException("Invalid Cipher mode to compute MAC");
  return ValidFormat(format)->Encode(TByteView(FBuffer, Size(FBufferSize)));
}

RawByteString TDECCipher::CalcMAC(TDECFormatClass format) { return AsRaw(CalcMACBytes(format)); }

// The size is passed on as it stands, with no splitting into blocks. Empty input returns before
// the algorithm is called.
template <typename Bytes>
Bytes TDECCipher::OneBuffer(TByteView source, bool encoding) {
  Bytes result(source.size());
  if (source.empty()) return result;
  const auto size = static_cast<std::int32_t>(source.size());
  if (encoding)
    DoEncode(source.data(), result.data(), size);
  else
    DoDecode(source.data(), result.data(), size);
  return result;
}

TBytes TDECCipher::EncodeBytes(TByteView source, TDECFormatClass format) {
  return ValidFormat(format)->Encode(OneBuffer<TBytes>(source, true));
}

template <typename Bytes>
Bytes TDECCipher::Decoded(TByteView source, TDECFormatClass format) {
  // Tests the formatted text; should the format decode to no bytes, OneBuffer returns empty in
  // turn.
  if (source.empty()) return {};
  const TBytes unformatted = ValidFormat(format)->Decode(source);
  return OneBuffer<Bytes>(unformatted, false);
}

TBytes TDECCipher::DecodeBytes(TByteView source, TDECFormatClass format) {
  return Decoded<TBytes>(source, format);
}

RawByteString TDECCipher::EncodeRawByteString(const RawByteString& source, TDECFormatClass format) {
  return AsRaw(EncodeBytes(AsView(source), format));
}

RawByteString TDECCipher::DecodeRawByteString(const RawByteString& source, TDECFormatClass format) {
  return AsRaw(Decoded<TSecretBytes>(AsView(source), format));
}

void TDECCipher::SetMode(TCipherMode mode) {
  if (mode == FMode) return;
  // Encoding, decoding and padded states mean a message is running. Done runs before FMode
  // changes, so it still sees the mode the message was processed in.
  if (FState != csNew && FState != csInitialized && FState != csDone) Done();
  FMode = mode;
  ApplyMode();
}

// Init calls this with its own argument, so a padding chosen earlier is replaced, by pmNone if
// Init is given none.
void TDECCipher::SetPaddingMode(TPaddingMode mode) {
  FPaddingMode = mode;
  SelectPadding(mode);
}

bool TDECCipher::SetRoundsProperty(std::int32_t) { return false; }
bool TDECCipher::SetVersionProperty(std::int32_t) { return false; }

// Count is in buffers, not bytes: with 16-byte buffers, i = 2 starts at byte 32. Blocks run in
// order, as a cipher that changes its schedule needs.
void TDECCipher::DoEncodeBlocks(const std::uint8_t* source, std::uint8_t* dest, std::size_t count) {
  const std::size_t bs = Size(FBufferSize);
  for (std::size_t i = 0; i < count; ++i) DoEncode(source + i * bs, dest + i * bs, FBufferSize);
}

void TDECCipher::DoDecodeBlocks(const std::uint8_t* source, std::uint8_t* dest, std::size_t count) {
  const std::size_t bs = Size(FBufferSize);
  for (std::size_t i = 0; i < count; ++i) DoDecode(source + i * bs, dest + i * bs, FBufferSize);
}

// Each block is XORed with the feedback and then encrypted. The feedback is updated in place, so
// the next call continues the chain. For a feedback byte 0x0F and an encrypted byte 0x3C,
// accumulate leaves 0x33 and the plain form 0x3C. Source and dest may be the same memory, since
// each byte is read before it is overwritten.
void TDECCipher::DoEncodeChain(std::uint8_t* feedback, const std::uint8_t* source,
                               std::uint8_t* dest, std::size_t count, bool accumulate) {
  const std::size_t bs = Size(FBufferSize);
  for (std::size_t i = 0; i < count; ++i, source += bs, dest += bs) {
    for (std::size_t j = 0; j < bs; ++j) dest[j] = source[j] ^ feedback[j];
    DoEncode(dest, dest, FBufferSize);
    if (accumulate)
      for (std::size_t j = 0; j < bs; ++j) feedback[j] ^= dest[j];
    else
      std::memcpy(feedback, dest, bs);
  }
}

void TDECCipher::WipeBuffers() { WipeBuffer(FData, Size(FDataSize)); }

// States is a sum of StateBit values: csInitialized and csEncode give 2 + 4 = 6, so csPadded, bit
// value 16, is refused with its own message.
void TDECCipher::CheckState(std::uint32_t states) const {
  if ((states & StateBit(FState)) != 0) return;
  if (FState == csPadded)
    throw EDECCipherException("Cipher has already been padded, cannot process message");
  throw EDECCipherException("Cipher is not in valid state for this action");
}

void TDECCipher::CheckBlockSize(std::int32_t size) const {
  if (size != FContext.BlockSize)
    throw EAssertionFailed(
        FormatText("Size of %d does not equal block size of %d", size, FContext.BlockSize));
}
