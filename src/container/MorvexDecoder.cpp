#include "container/MorvexDecoder.h"

#include <memory>

#include "container/MorvexContainerHeader.h"
#include "container/MorvexIntegrity.h"
#include "container/MorvexKeys.h"
#include "container/MorvexProgressBridge.h"
#include "container/MorvexSecrets.h"
#include "container/MorvexStreamHMAC.h"
#include "container/MorvexStreamHelper.h"
#include "dec/cipher/DECUtf16.h"
#include "dec/cipher/DECUtil.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextEncoding.h"
#include "util/MorvexSevenZipUtils.h"
#include "util/MorvexTempFiles.h"
#include "util/MorvexZLib.h"

namespace {

[[noreturn]] void Refuse(const char* message) { throw Exception(message); }

// One run of the reader over one container.
class TContainerReader {
 public:
  TContainerReader(TStream& in, const TMvProgressEvent& onProgress)
      : in_(in), fields_(in), onProgress_(onProgress) {}
  ~TContainerReader() {
    WipeBytes(password_);
    WipeBytes(key_);
  }
  TContainerReader(const TContainerReader&) = delete;
  TContainerReader& operator=(const TContainerReader&) = delete;

  TMV4FileInfo Run(std::string& outFile, const std::string& password);

 private:
  bool Individual() const { return h_.Version >= fvMv50; }
  bool HasCipherMAC() const {
    return (h_.Version == fvOrsolanExample || Individual()) && h_.Cipher->Mode() != cmECBx;
  }
  bool HasTag() const { return Individual() && h_.Cipher->Mode() == cmGCM; }
  std::int64_t BytesLeft() const { return in_.Size() - in_.Position(); }
  TFileStream& Output() { return zlib_ ? zlib_->Stream() : result_->Stream(); }

  void CreateTargets(const std::string& outFile);
  void DeriveKey();
  void VerifyHMAC();
  void ReadTagLength();
  void Decrypt();
  void VerifyCipherMAC();
  void DecryptName();
  void VerifyPlaintextHash();
  void VerifyTerminus();
  void Decompress();
  void PlaceResult(std::string& outFile);
  TMV4FileInfo FileInfo() const;

  TStream& in_;
  TStreamHelper fields_;
  const TMvProgressEvent& onProgress_;
  bool infoOnly_ = true;
  TContainerHeader h_;
  TBytes password_;
  TBytes key_;
  TBytes terminus_;
  std::int64_t digestSize_ = 0;
  std::int32_t tagSize_ = 0;
  // The decrypted file (or the archive of a folder), and the data still compressed.
  std::unique_ptr<TMorvexTempFile> result_;
  std::unique_ptr<TMorvexTempFile> zlib_;
};

TMV4FileInfo TContainerReader::Run(std::string& outFile, const std::string& password) {
  infoOnly_ = outFile.empty();
  in_.SetPosition(0);
  ReadContainerStart(in_, h_);
  if (!infoOnly_) CreateTargets(outFile);
  password_ = Morvex4X_PasswordBytes(password, h_.Version);
  terminus_ = Morvex4X_Terminus(h_.Version);
  ReadContainerFields(in_, h_);
  digestSize_ = HashDigestSize(h_.HashClass);

  if (!infoOnly_) {
    DeriveKey();
    if (Individual()) VerifyHMAC();
  }
  if (HasTag()) ReadTagLength();
  if (!infoOnly_) {
    Decrypt();
    VerifyCipherMAC();
  }
  if (h_.Version == fvMv41FinalCancelled) DecryptName();
  if (!infoOnly_ && h_.Version >= fvMv40 && h_.Version <= fvMv41FinalCancelled)
    VerifyPlaintextHash();
  VerifyTerminus();
  if (!infoOnly_) Decompress();

  TMV4FileInfo info = FileInfo();
  Morvex4X_ValidateParameterBlock(info.Parameters);
  if (!infoOnly_) PlaceResult(outFile);
  return info;
}

void TContainerReader::CreateTargets(const std::string& outFile) {
  if (h_.IsFolder()) {
    result_ = std::make_unique<TMorvexTempFile>(
        [&] { return Morvex4X_ArchiveTempName(outFile, h_.ArchiveFormat); });
  } else {
    const std::string target = ResolvedLink(outFile);
    result_ = std::make_unique<TMorvexTempFile>([&] { return Morvex4X_OutputTempName(target); });
  }
  if (h_.IsZLib())
    zlib_ = std::make_unique<TMorvexTempFile>([&] { return Morvex4X_ZlibTempName(outFile); });
}

void TContainerReader::DeriveKey() {
  if (password_.empty()) Refuse(SEmptyPassword);
  key_ = Morvex4X_DeriveKey(h_.KDF, h_.HashClass, password_, h_.Seed, h_.Iterations,
                            h_.Cipher->InstanceContext().KeySize);
}

// Encrypt-then-HMAC: the HMAC covers every byte before it, so a wrong password or any
// damage is found before a single byte is decrypted.
void TContainerReader::VerifyHMAC() {
  const std::int64_t position = in_.Position();
  const std::int64_t covered =
      in_.Size() - digestSize_ - static_cast<std::int64_t>(terminus_.size());
  if (covered < position) Refuse(SFileTooShort);
  in_.SetPosition(0);
  const TBytes calculated = TDECHashExtendedAuthentication::HMACStream(
      h_.HashClass, key_, in_, covered, ProgressForTask(onProgress_, "Verify HMAC"));
  const TBytes stored = fields_.ReadRawBytes(digestSize_);
  if (!ConstantTimeEqual(calculated, stored)) Refuse(SHMACMismatch);
  in_.SetPosition(position);
}

void TContainerReader::ReadTagLength() {
  tagSize_ = fields_.ReadByte();
  if (tagSize_ < 4 || tagSize_ > 16) throw Exception::CreateFmt(SInvalidGCMTagSize, tagSize_);
  h_.Cipher->SetAuthenticationResultBitLength(8 * tagSize_);
}

void TContainerReader::Decrypt() {
  TDECFormattedCipher& cipher = *h_.Cipher;
  cipher.Init(key_, h_.IV, h_.IVFiller, cipher.PaddingMode());
  std::int64_t length = 0;
  if (h_.Version == fvOrsolanExample) {
    length = fields_.ReadLongBE();
    if (length > BytesLeft()) Refuse(SFileTooShort);
  } else {
    length = BytesLeft() -
             (HasCipherMAC() && Individual() ? cipher.InstanceContext().BlockSize : 0) - tagSize_ -
             digestSize_ - static_cast<std::int64_t>(terminus_.size());
    if (length < 0) Refuse(SFileTooShort);
  }
  cipher.DecodeStream(in_, Output(), length, ProgressForTask(onProgress_, "Decode stream"));
  cipher.Done();
}

void TContainerReader::VerifyCipherMAC() {
  TDECFormattedCipher& cipher = *h_.Cipher;
  if (HasCipherMAC()) {
    const std::int64_t length =
        h_.Version == fvOrsolanExample ? fields_.ReadByte() : cipher.InstanceContext().BlockSize;
    const TBytes stored = fields_.ReadRawBytes(length);
    if (!ConstantTimeEqual(stored, cipher.CalcMACBytes())) Refuse(SCalcMACMismatch);
  }
  if (HasTag()) {
    const TBytes stored = fields_.ReadRawBytes(tagSize_);
    if (!ConstantTimeEqual(stored, cipher.CalculatedAuthenticationResult()))
      Refuse(SGCMTagMismatch);
  }
}

// Sub-format 3 stores the name as UTF-16LE, encrypted with the user's key or with the key
// of the fixed name password; only the latter is available without a password.
void TContainerReader::DecryptName() {
  if (infoOnly_ && h_.NameWithUserKey) return;
  TBytes fixedPassword;
  TBytes fixedKey;
  const TWipeGuard wipe{&fixedPassword, &fixedKey};
  if (!h_.NameWithUserKey) {
    fixedPassword = Morvex4X_FixedNamePassword();
    fixedKey = Morvex4X_DeriveKey(h_.KDF, h_.HashClass, fixedPassword, h_.Seed, h_.Iterations,
                                  h_.Cipher->InstanceContext().KeySize);
  }
  TDECFormattedCipher& cipher = *h_.Cipher;
  cipher.Init(h_.NameWithUserKey ? key_ : fixedKey, h_.IV, h_.IVFiller, cipher.PaddingMode());
  TBytes units = cipher.DecodeBytes(h_.EncryptedName);
  cipher.Done();
  if (units.size() % 2 != 0) units.push_back(0x20);
  h_.Name = Utf16ToUtf8(Utf16FromLEBytes(units));
}

void TContainerReader::VerifyPlaintextHash() {
  TFileStream& output = Output();
  output.SetPosition(0);
  TBytes digest;
  h_.Hash->CalcStream(&output, output.Size(), digest, ProgressForTask(onProgress_, "Verify hash"));
  const TBytes expected =
      Morvex4X_IntegrityValue(h_.Version, h_.HashClass, digest, h_.Seed, password_);
  const TBytes stored = fields_.ReadRawBytes(digestSize_);
  if (!ConstantTimeEqual(expected, stored)) Refuse(SHashMismatch);
}

void TContainerReader::VerifyTerminus() {
  if (terminus_.empty()) return;
  const auto length = static_cast<std::int64_t>(terminus_.size());
  if (infoOnly_) {
    if (in_.Size() - length < in_.Position()) Refuse(SFileTooShort);
    in_.SetPosition(in_.Size() - length);
  }
  if (fields_.ReadRawBytes(length) != terminus_) Refuse(STerminusWrong);
}

void TContainerReader::Decompress() {
  result_->CloseStream();
  if (!zlib_) return;
  zlib_->CloseStream();
  Zlib_Decompress(zlib_->Path(), result_->Path(), onProgress_);
}

// Only now, with every check passed, does anything appear under the output's name; the
// result is on the disk before it replaces what was there (perhaps the container itself).
void TContainerReader::PlaceResult(std::string& outFile) {
  if (!h_.IsFolder()) {
    result_->MoveOnto(ResolvedLink(outFile));
    return;
  }
  try {
    SevenZipExtract(result_->Path(), ExpandFullPath(outFile), h_.ArchiveFormat, onProgress_);
  } catch (...) {
    // The folder cannot be unpacked here: the archive is kept instead, next to the output.
    const std::string archive =
        ExcludeTrailingPathDelimiter(outFile) + SevenZip_GetExtFromAlgo(h_.ArchiveFormat, ".pack");
    outFile = result_->MoveToUnusedName(archive) ? archive : result_->KeepUnderOwnName();
  }
}

TMV4FileInfo TContainerReader::FileInfo() const {
  const TMv4FormatVersion v = h_.Version;
  TMV4FileInfo info;
  info.IsZLibCompressed = h_.IsZLib();
  info.IsCompressedFolder = h_.IsFolder();
  info.OrigFileName = h_.Name;
  info.OrigFileSize = h_.OrigSize;
  info.OrigFileDate = h_.OrigTime;
  TMV4Parameters& p = info.Parameters;
  p.Mv4FormatVersion = v;
  p.ShouldBeZLibCompressed = v <= fvMv40 ? TYesNoAuto::No : TYesNoAuto::Auto;
  p.KDF = h_.KDF;
  p.PBKDF_Iterations = h_.Iterations;
  p.IVSizeInBytes = static_cast<std::int32_t>(h_.IV.size());
  p.IVFillByte = h_.IVFiller;
  p.SeedSize = static_cast<std::int32_t>(h_.Seed.size());
  p.HashClass = h_.HashClass;
  p.CipherClass = h_.CipherClass;
  p.CipherMode = h_.Cipher->Mode();
  p.PaddingMode = h_.Cipher->PaddingMode();
  p.GCMAuthTagSizeInBytes = HasTag() ? static_cast<std::uint8_t>(tagSize_) : 0;
  p.SevenZipAlgo = NoArchiveFormat;
  p.ContainFileOrigName = v == fvMv41FinalCancelled && h_.NameWithUserKey ? fpEncryptWithUserKey
                          : v <= fvMv41FinalCancelled || !h_.Name.empty() ? fpExpose
                                                                          : fpHide;
  p.ContainFileOrigSize = Individual();
  p.ContainFileOrigDate = Individual();
  return info;
}

}  // namespace

TMV4FileInfo Morvex4X_DecodeStream(TStream& in, std::string& outFile, const std::string& password,
                                   const TMvProgressEvent& onProgress) {
  TContainerReader reader(in, onProgress);
  return reader.Run(outFile, password);
}

TMV4FileInfo _Morvex4X_DecodeFile(const std::string& inFile, std::string& outFile,
                                  const std::string& password, const TMvProgressEvent& onProgress) {
  if (!FileExists(inFile)) throw Exception::CreateFmt(SFileOrFolderNotFound, inFile.c_str());
  TFileStream in(inFile, TFileMode::fmOpenRead);
  return Morvex4X_DecodeStream(in, outFile, password, onProgress);
}

TMV4FileInfo Morvex4X_DecodeFile(const std::string& inFile, std::string& outFile,
                                 const std::string& password, const TMvProgressEvent& onProgress) {
  if (outFile.empty()) throw Exception(SOutputNameEmpty);
  return _Morvex4X_DecodeFile(inFile, outFile, password, onProgress);
}

TMV4FileInfo Morvex4X_DecodeFile(const std::string& inFile, const std::string& password,
                                 const TMvProgressEvent& onProgress) {
  std::string noOutput;
  return _Morvex4X_DecodeFile(inFile, noOutput, password, onProgress);
}
