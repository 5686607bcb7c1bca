#pragma once
// TDECCipher: the abstract root of every cipher. One allocation (FData) holds the
// initialisation vector, the feedback register, a one-block work buffer and the
// algorithm's key schedule (plus its pristine copy for ciphers that change it).
//
// Contract for algorithm classes (the catalogue): derive from TDECFormattedCipher
// (directly or through a family base), put DEC_CLASS_BODY(Name, Parent, TDECCipherClassDesc)
// in the class, provide `static TCipherContext Context();` and override DoInit, DoEncode
// and DoDecode. The key schedule lives in FAdditionalBuffer (Context().AdditionalBufferSize
// bytes, 16-byte aligned when BufferSize is a multiple of 16, else 8-byte aligned for
// multiples of 8; byte ciphers read it bytewise). In the .cpp:
//   DEC_DEFINE_CIPHER_CLASS(TCipher_X, TDECFormattedCipher);
// which also announces the class for registration.

#include <cstdint>
#include <memory>
#include <string>

#include "dec/core/DECBaseClass.h"
#include "dec/core/DECSecretBytes.h"
#include "dec/format/DECFormatBase.h"

enum TCipherMode : std::uint8_t {
  cmCTSx,
  cmCBCx,
  cmCFB8,
  cmCFBx,
  cmOFB8,
  cmOFBx,
  cmCFS8,
  cmCFSx,
  cmECBx,
  cmGCM
};
enum TPaddingMode : std::uint8_t { pmNone, pmPKCS5, pmPKCS7, pmANSI_X9_23, pmISO10126, pmISO7816 };
enum TCipherState : std::uint8_t { csNew, csInitialized, csEncode, csDecode, csPadded, csDone };
enum TCipherTypes : std::uint8_t { ctNull, ctStream, ctBlock, ctSymmetric, ctAsymmetric };

// A set of TCipherTypes: bit n stands for the value at position n.
using TCipherType = std::uint8_t;
constexpr TCipherType CipherTypeOf(std::initializer_list<TCipherTypes> types) {
  TCipherType set = 0;
  for (TCipherTypes t : types) set = static_cast<TCipherType>(set | (1u << t));
  return set;
}
constexpr bool CipherTypeHas(TCipherType set, TCipherTypes t) { return (set >> t) & 1u; }

struct TCipherContext {
  std::int32_t KeySize;
  std::int32_t BlockSize;
  std::int32_t BufferSize;
  std::int32_t AdditionalBufferSize;
  bool NeedsAdditionalBufferBackup;
  std::uint16_t MinRounds;
  std::uint16_t MaxRounds;
  TCipherType CipherType;
};

struct TDECCipherClassDesc : TDECClassDesc {
  TCipherContext (*Context)();
  // Set for the XOR-sequence ciphers of the old formats, which never encrypt a container.
  bool LegacyXorSequence = false;
};
using TDECCipherClass = const TDECCipherClassDesc*;

class TDECCipher;
// Instantiates a cipher class through its factory (EDECAbstractError for abstract ones).
std::unique_ptr<TDECCipher> CreateCipher(TDECCipherClass cls);

// Defines the descriptor of a concrete cipher class and announces it.
#define DEC_DEFINE_CIPHER_CLASS(Name, Parent)                                                     \
  constinit const TDECCipherClassDesc Name::ClassDesc{                                            \
      {#Name, &Parent::ClassDesc, TDECFamily::Cipher, &DECCreateInstance<Name>}, &Name::Context}; \
  DEC_KNOWN_CLASS(Name::ClassDesc)
// The same for an abstract family base (no factory).
#define DEC_DEFINE_ABSTRACT_CIPHER_CLASS(Name, Parent)                           \
  constinit const TDECCipherClassDesc Name::ClassDesc{                           \
      {#Name, &Parent::ClassDesc, TDECFamily::Cipher, nullptr}, &Name::Context}; \
  DEC_KNOWN_CLASS(Name::ClassDesc)

// Mode and padding names as the messages print them ("cmCTSx", "pmPKCS7"); values outside
// the enumerations print as their number.
std::string CipherModeName(TCipherMode mode);
std::string PaddingModeName(TPaddingMode mode);

class TDECCipher : public TDECObject {
 public:
  explicit TDECCipher(const TDECCipherClassDesc& cls);
  ~TDECCipher() override;
  static const TDECCipherClassDesc ClassDesc;
  static TCipherContext Context();  // EDECAbstractError unless a class provides it

  // The Context of this instance's class.
  TCipherContext InstanceContext() const;
  TDECCipherClass CipherClass() const;

  // The cipher registry, filled on first use in the catalogue's order.
  static const TDECClassList& ClassList();
  // Raise EDECClassNotRegisteredException "Class %s is not registered".
  static TDECCipherClass ClassByName(const std::string& name);
  static TDECCipherClass ClassByIdentity(std::int64_t identity);

  // Prepares the cipher for a message: key schedule, initialisation vector (an empty one
  // becomes the encryption of IFiller bytes; a shorter one is filled up with IFiller) and
  // padding. The array and string forms refuse an empty key where a key is needed.
  void Init(const void* key, std::int32_t size, const void* iVector, std::int32_t iVectorSize,
            std::uint8_t iFiller = 0xFF, TPaddingMode paddingMode = pmNone);
  void Init(const TBytes& key, const TBytes& iVector, std::uint8_t iFiller = 0xFF,
            TPaddingMode paddingMode = pmNone);
  void Init(const TSecretBytes& key, const TBytes& iVector, std::uint8_t iFiller = 0xFF,
            TPaddingMode paddingMode = pmNone);
  void Init(const RawByteString& key, const RawByteString& iVector, std::uint8_t iFiller = 0xFF,
            TPaddingMode paddingMode = pmNone);
  // Wide strings count two bytes per character (UTF-16LE).
  void Init(const std::u16string& key, const std::u16string& iVector, std::uint8_t iFiller = 0xFF,
            TPaddingMode paddingMode = pmNone);

  // Finishes the message and rewinds to the prepared initialisation vector.
  virtual void Done();

  // Done, then Format's encoding of the work buffer: the encryption of the final
  // feedback. EDECException in cmECBx (after Done has run). No format: bytes unchanged.
  TBytes CalcMACBytes(TDECFormatClass format = nullptr);
  RawByteString CalcMAC(TDECFormatClass format = nullptr);

  // One DoEncode / DoDecode over the whole input, no block mode (a block cipher needs
  // exactly one buffer), then Format's encoding; decoding undoes Format's encoding first.
  // Empty input gives an empty result. TDECFormattedCipher's one-argument EncodeBytes /
  // DecodeBytes are the mode-aware operations.
  TBytes EncodeBytes(TByteView source, TDECFormatClass format);
  TBytes DecodeBytes(TByteView source, TDECFormatClass format);
  RawByteString EncodeRawByteString(const RawByteString& source, TDECFormatClass format);
  RawByteString DecodeRawByteString(const RawByteString& source, TDECFormatClass format);

  TCipherMode Mode() const { return FMode; }
  // Finishes a running message first; then the block mode adjusts (cmGCM needs 16-byte
  // blocks).
  void SetMode(TCipherMode mode);
  TPaddingMode PaddingMode() const { return FPaddingMode; }
  void SetPaddingMode(TPaddingMode mode);
  TCipherState State() const { return FState; }
  bool IsAuthenticated() const { return FMode == cmGCM; }

  // The buffer length, not the length of the vector given to Init.
  std::int32_t InitVectorSize() const { return FBufferSize; }
  TByteView InitVector() const { return {FInitializationVector, Size(FBufferSize)}; }
  TByteView Feedback() const { return {FFeedback, Size(FBufferSize)}; }

  virtual bool SetRoundsProperty(std::int32_t rounds);
  virtual bool SetVersionProperty(std::int32_t version);

 protected:
  // Builds the key schedule in FAdditionalBuffer from Size key bytes (Size <= KeySize;
  // Key is never null, also when Size is 0).
  virtual void DoInit(const void* key, std::int32_t size) = 0;
  // Encrypts one buffer of FBufferSize bytes (stream ciphers: any size). Source and Dest
  // may be the same memory.
  virtual void DoEncode(const void* source, void* dest, std::int32_t size) = 0;
  virtual void DoDecode(const void* source, void* dest, std::int32_t size) = 0;
  virtual void DoEncodeBlocks(const std::uint8_t* source, std::uint8_t* dest, std::size_t count);
  virtual void DoDecodeBlocks(const std::uint8_t* source, std::uint8_t* dest, std::size_t count);
  virtual void DoEncodeChain(std::uint8_t* feedback, const std::uint8_t* source, std::uint8_t* dest,
                             std::size_t count, bool accumulate);

  virtual void SelectPadding(TPaddingMode mode) = 0;
  // Receives the caller's initialisation vector at the end of Init.
  virtual void InitAuthentication(TByteView iVector) = 0;
  virtual void ApplyMode() = 0;
  virtual void WipeBuffers();

  // EDECCipherException unless the state is one of States (a bit set of TCipherState).
  void CheckState(std::uint32_t states) const;
  static constexpr std::uint32_t StateBit(TCipherState s) { return 1u << s; }
  // EAssertionFailed unless Size equals the class's block size.
  void CheckBlockSize(std::int32_t size) const;

  std::uint8_t* FData = nullptr;
  std::int32_t FDataSize = 0;
  TCipherMode FMode = cmCTSx;
  TPaddingMode FPaddingMode = pmNone;
  TCipherState FState = csNew;
  std::int32_t FBufferSize = 0;
  std::int32_t FBufferIndex = 0;
  std::uint8_t* FBuffer = nullptr;
  std::uint8_t* FInitializationVector = nullptr;
  std::int32_t FInitVectorSize = 0;
  std::uint8_t* FFeedback = nullptr;
  std::int32_t FAdditionalBufferSize = 0;
  std::uint8_t* FAdditionalBuffer = nullptr;
  std::uint8_t* FAdditionalBufferBackup = nullptr;

 private:
  static std::size_t Size(std::int32_t n) { return static_cast<std::size_t>(n); }
  // The steps of Init. Validation starts the cipher afresh (csNew, the new padding, wiped
  // buffers) before it refuses a key or vector that is too long.
  void ValidateInit(std::int32_t keySize, std::int32_t iVectorSize, TPaddingMode paddingMode);
  void ScheduleKey(const void* key, std::int32_t size);
  // Sets the initialisation vector and returns the caller's copy of it.
  TSecretBytes PrepareVector(const void* iVector, std::int32_t iVectorSize, std::uint8_t iFiller);
  // Bytes is TSecretBytes where the plaintext is only passing through.
  template <typename Bytes>
  Bytes OneBuffer(TByteView source, bool encoding);
  template <typename Bytes>
  Bytes Decoded(TByteView source, TDECFormatClass format);
  TCipherContext FContext;
};
