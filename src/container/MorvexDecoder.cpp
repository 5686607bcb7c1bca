/*
 * Reads one container from start to end, either for its header alone or to recover its content. A
 * single reader object holds the parsed header, the key and the temporary files, and its steps
 * consume the input in layout order, so most of them depend on the stream position the previous
 * one left. Older sub-formats decrypt first and then compare a cipher MAC or a plaintext hash;
 * sub-formats 4 and 5 hash and decrypt in the same pass and judge the HMAC first. Output reaches
 * its final name in the last step, after the checks and the decompression.
 */
#include "container/MorvexDecoder.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "container/MorvexBackgroundDigest.h"
#include "container/MorvexBufferedStreams.h"
#include "container/MorvexContainerHeader.h"
#include "container/MorvexDigestStream.h"
#include "container/MorvexIntegrity.h"
#include "container/MorvexKeys.h"
#include "container/MorvexMessages.h"
#include "container/MorvexProgressBridge.h"
#include "container/MorvexStreamHMAC.h"
#include "container/MorvexStreamHelper.h"
#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECStreamChunk.h"
#include "dec/core/DECUtf16.h"
#include "dec/core/DECUtil.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextEncoding.h"
#include "util/MorvexArchiveExtract.h"
#include "util/MorvexOutputTarget.h"
#include "util/MorvexSevenZipUtils.h"
#include "util/MorvexTempFiles.h"
#include "util/MorvexZLib.h"
#include "util/MorvexZLibInflate.h"

namespace {

[[noreturn]] void Refuse(const char* message) { throw Exception(message); }

// One run of the reader over one container.
class TContainerReader {
 public:
  // The stream and the callback are held by reference and must outlive the reader. The field
  // helper reads from the same stream, so moving in_ also moves where fields_ reads next.
  TContainerReader(TStream& in, const TMvProgressEvent& onProgress)
      : in_(in), fields_(in), onProgress_(onProgress) {}
  TContainerReader(const TContainerReader&) = delete;
  TContainerReader& operator=(const TContainerReader&) = delete;

  TMV4FileInfo Run(std::string& outFile, const std::string& password);

 private:
  bool Individual() const { return h_.Version >= fvMv50; }
  // Needs the cipher that ReadContainerFields creates, so it must not be called earlier. It is
  // false for sub-formats 1 to 3, which rely on the plaintext hash.
  bool HasCipherMAC() const {
    return (h_.Version == fvOrsolanExample || Individual()) && h_.Cipher->Mode() != cmECBx;
  }
  bool HasTag() const { return Individual() && h_.Cipher->Mode() == cmGCM; }
  // Sub-formats 4 and 5 inflate the decrypted data on its way into the result; the older
  // ones judge their hash over the compressed data before inflating it, from a file.
  bool InflatesOnTheWay() const { return h_.IsZLib() && Individual(); }
  // Gives the file that receives the decrypted bytes: the intermediate one while an old sub-format
  // still has to be inflated, otherwise the result itself.
  TFileStream& Decrypted() { return zlib_ ? zlib_->Stream() : result_->Stream(); }

  void CreateTargets(const std::string& outFile);
  void DeriveKey();
  void DecryptAuthenticated();
  void HashDirectly(TStream& source, TBackgroundDigest& digest, std::int64_t end,
                    const TDECProgressEvent& progress, std::int64_t covered);
  void ReadTagLength(TStreamHelper& fields);
  void Decrypt(TStream& source, const TDECProgressEvent& onProgress);
  void VerifyCipherMAC(TStreamHelper& fields);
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
  TSecretBytes password_;
  TSecretBytes key_;
  TBytes terminus_;
  std::int64_t digestSize_ = 0;
  // Stays 0 unless a GCM tag length is read, which lets Decrypt subtract it in every case.
  std::int32_t tagSize_ = 0;
  // The decrypted file (or the archive of a folder), the data still compressed (old
  // sub-formats) or the inflation on the way into the result.
  std::unique_ptr<TMorvexTempFile> result_;
  // Null except for compressed data of sub-formats 0 to 3; Decrypted and Decompress test it to
  // choose their path.
  std::unique_ptr<TMorvexTempFile> zlib_;
  std::optional<TInflatingStream> inflating_;
};

// An empty output name selects the header-only run: no key is derived and no temporary file is
// made. The order of the calls follows the layout, because each trailing value is read from where
// the previous read stopped.
TMV4FileInfo TContainerReader::Run(std::string& outFile, const std::string& password) {
  infoOnly_ = outFile.empty();
  in_.SetPosition(0);
  ReadContainerStart(in_, h_);
  // Has to follow ReadContainerStart, whose flags and archive format decide which temporary files
  // are needed and how they are named.
  if (!infoOnly_) CreateTargets(outFile);
  password_ = Morvex4X_PasswordBytes(password, h_.Version);
  terminus_ = Morvex4X_Terminus(h_.Version);
  ReadContainerFields(in_, h_);
  digestSize_ = HashDigestSize(h_.HashClass);

  if (infoOnly_) {
    // Without decryption nothing else would read this byte, and FileInfo reports it.
    if (HasTag()) ReadTagLength(fields_);
  } else {
    DeriveKey();
    if (Individual()) {
      DecryptAuthenticated();
    } else {
      Decrypt(in_, ProgressForTask(onProgress_, STaskDecode));
      VerifyCipherMAC(fields_);
    }
  }
  // Reinitialises the shared cipher, so it must wait until the data has been decrypted.
  if (h_.Version == fvMv41FinalCancelled) DecryptName();
  if (!infoOnly_ && h_.Version >= fvMv40 && h_.Version <= fvMv41FinalCancelled)
    VerifyPlaintextHash();
  VerifyTerminus();
  if (!infoOnly_) Decompress();

  TMV4FileInfo info = FileInfo();
  // Runs before PlaceResult, so parameters it rejects leave the existing output untouched.
  Morvex4X_ValidateParameterBlock(info.Parameters);
  if (!infoOnly_) PlaceResult(outFile);
  return info;
}

void TContainerReader::CreateTargets(const std::string& outFile) {
  if (h_.IsFolder()) {
    CheckExtractTarget(outFile);
    CheckOutputFolderWritable(outFile);
    result_ = std::make_unique<TMorvexTempFile>(
        [&] { return Morvex4X_ArchiveTempName(outFile, h_.ArchiveFormat); });
  } else {
    const std::string target = WritableOutputFile(outFile);
    result_ = std::make_unique<TMorvexTempFile>([&] { return Morvex4X_OutputTempName(target); });
  }
  if (h_.IsZLib() && !Individual())
    zlib_ = std::make_unique<TMorvexTempFile>([&] { return Morvex4X_ZlibTempName(outFile); });
}

void TContainerReader::DeriveKey() {
  // Checked only on the way to decryption; a header-only run accepts an empty password.
  if (password_.empty()) Refuse(SEmptyPassword);
  const std::int32_t limit = Morvex4X_MaxIterations();
  // The count comes from the container, so it is bounded before any derivation work starts. Other
  // functions skip the check.
  if (h_.KDF == kvPbkdf2 && h_.Iterations > limit)
    throw Exception::CreateFmt(SIterationsAboveLimit, h_.Iterations, limit);
  key_ = Morvex4X_DeriveKey(h_.KDF, h_.HashClass, password_, h_.Seed, h_.Iterations,
                            h_.Cipher->InstanceContext().KeySize, onProgress_);
}

// Encrypt-then-HMAC, in one reading of the container: the HMAC of every byte before it is
// computed on another thread while the same bytes are decrypted into the temporary output.
// Its verdict still comes first: a wrong password or any damage is an HMAC mismatch, also
// where the decryption failed before the end, and the decryption reports nothing until the
// HMAC has been proved.
void TContainerReader::DecryptAuthenticated() {
  const std::int64_t position = in_.Position();
  // The HMAC covers everything before itself. With 1000 bytes, a 32-byte digest and no terminus,
  // covered is 968, and the stored value occupies bytes 968 to 999.
  const std::int64_t covered =
      in_.Size() - digestSize_ - static_cast<std::int64_t>(terminus_.size());
  if (covered < position) Refuse(SFileTooShort);
  const TDECProgressEvent progress = ProgressForTask(onProgress_, STaskVerifyHMAC);
  ReportStreamProgress(progress, covered, 0, TDECProgressState::Started);
  TStreamHMAC hmac(h_.HashClass, key_);
  // Remains empty if decryption fails before it starts; then no completed decoding step is
  // reported below.
  std::optional<std::int64_t> decoded;
  std::exception_ptr decryptionError;
  TBytes calculated;
  try {
    TBackgroundDigest digest(hmac.Inner(), covered);
    // The header has already been parsed but not hashed, so reading restarts at 0. The first
    // HashDirectly call feeds the bytes up to position and leaves the source at the first field
    // still unread.
    in_.SetPosition(0);
    TReadAheadStream source(in_);
    HashDirectly(source, digest, position, progress, covered);
    // Bytes read through this stream reach the digest as well as the cipher. The tag length and
    // the MAC must therefore be read with the local fields, not with fields_, or the HMAC would
    // miss them.
    TDigestStream authenticated(source, digest);
    TStreamHelper fields(authenticated);
    try {
      if (HasTag()) ReadTagLength(fields);
      Decrypt(authenticated, [&](std::int64_t end, std::int64_t, TDECProgressState state) {
        if (state == TDECProgressState::Started) decoded = end;
        if (state == TDECProgressState::Processing)
          ReportStreamProgress(progress, covered, digest.Added(), state);
      });
      VerifyCipherMAC(fields);
    } catch (...) {
      // Held back instead of thrown, since a wrong password can also make decryption fail and the
      // HMAC has to decide first.
      decryptionError = std::current_exception();
    }
    // Whatever the decryption left unread, the HMAC still needs.
    source.SetPosition(digest.Added());
    HashDirectly(source, digest, covered, progress, covered);
    // The read-ahead stream has moved in_ on its own, so the position is set again to where the
    // stored HMAC begins.
    in_.SetPosition(covered);
    // The background digest must have taken in its last byte before the HMAC is completed from the
    // inner hash.
    digest.Finish();
    calculated = hmac.Finish();
  } catch (...) {
    // Sends the closing progress event on failure too, so the Started event always gets its
    // counterpart.
    ReportStreamProgress(progress, covered, covered, TDECProgressState::Finished);
    throw;
  }
  ReportStreamProgress(progress, covered, covered, TDECProgressState::Finished);
  // From here the order matters: HMAC verdict, then the report of the decoding, then any error the
  // decryption left behind.
  if (!ConstantTimeEqual(calculated, fields_.ReadRawBytes(digestSize_))) Refuse(SHMACMismatch);
  if (decoded) ReportCompletedStep(onProgress_, STaskDecode, *decoded);
  if (decryptionError) std::rethrow_exception(decryptionError);
}

// Hands the bytes from the source's position up to End to the digest, in chunks.
void TContainerReader::HashDirectly(TStream& source, TBackgroundDigest& digest, std::int64_t end,
                                    const TDECProgressEvent& progress, std::int64_t covered) {
  TBytes chunk(static_cast<std::size_t>(StreamChunkLength(1)));
  for (std::int64_t at = source.Position(); at < end;) {
    // The last chunk is cut to what remains: 20000 bytes in chunks of 8192 would go as 8192, 8192
    // and 3616.
    const std::int64_t n =
        std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), end - at);
    source.ReadBuffer(chunk.data(), n);
    digest.Add(chunk.data(), static_cast<std::size_t>(n));
    at += n;
    ReportStreamProgress(progress, covered, at, TDECProgressState::Processing);
  }
}

void TContainerReader::ReadTagLength(TStreamHelper& fields) {
  tagSize_ = fields.ReadByte();
  // The stored length is in bytes while the cipher expects bits, so 16 becomes 128. Values outside
  // 4 to 16 are refused before they can affect the length arithmetic in Decrypt.
  if (tagSize_ < 4 || tagSize_ > 16) throw Exception::CreateFmt(SInvalidGCMTagSize, tagSize_);
  h_.Cipher->SetAuthenticationResultBitLength(8 * tagSize_);
}

void TContainerReader::Decrypt(TStream& source, const TDECProgressEvent& onProgress) {
  TDECFormattedCipher& cipher = *h_.Cipher;
  cipher.Init(key_, h_.IV, h_.IVFiller, cipher.PaddingMode());
  const std::int64_t bytesLeft = source.Size() - source.Position();
  std::int64_t length = 0;
  if (h_.Version == fvOrsolanExample) {
    // Only sub-format 0 stores the data length. bytesLeft was measured before these 4 bytes were
    // read, so with 100 bytes left the data can be at most 96.
    length = TStreamHelper(source).ReadLongBE();
    if (length > bytesLeft - 4) Refuse(SFileTooShort);
  } else {
    // Elsewhere the length is what remains after the trailing values. In GCM mode with 1000 bytes
    // left, a 16-byte block, a 16-byte tag and a 32-byte digest it is 1000 - 16 - 16 - 32 = 936. A
    // negative result means the trailer does not fit.
    length = bytesLeft - (HasCipherMAC() && Individual() ? cipher.InstanceContext().BlockSize : 0) -
             tagSize_ - digestSize_ - static_cast<std::int64_t>(terminus_.size());
    if (length < 0) Refuse(SFileTooShort);
  }
  if (InflatesOnTheWay())
    inflating_.emplace(result_->Stream(), h_.OrigSize, InflateEngineFor(length));
  TWriteBehindStream decrypted(Decrypted());
  TStream& target = inflating_ ? static_cast<TStream&>(*inflating_) : decrypted;
  cipher.DecodeStream(source, target, length, onProgress);
  // Later steps read this file again, so bytes still held back must reach it first.
  decrypted.WritePending();
  cipher.Done();
}

void TContainerReader::VerifyCipherMAC(TStreamHelper& fields) {
  TDECFormattedCipher& cipher = *h_.Cipher;
  if (HasCipherMAC()) {
    // Sub-format 0 puts a length byte before its MAC; sub-formats 4 and 5 store exactly one cipher
    // block.
    const std::int64_t length =
        h_.Version == fvOrsolanExample ? fields.ReadByte() : cipher.InstanceContext().BlockSize;
    const TBytes stored = fields.ReadRawBytes(length);
    if (!ConstantTimeEqual(stored, cipher.CalcMACBytes())) Refuse(SCalcMACMismatch);
  }
  if (HasTag()) {
    // The tag follows the MAC in the stream, so the two reads cannot be swapped.
    const TBytes stored = fields.ReadRawBytes(tagSize_);
    if (!ConstantTimeEqual(stored, cipher.CalculatedAuthenticationResult()))
      Refuse(SGCMTagMismatch);
  }
}

// Sub-format 3 stores the name as UTF-16LE, encrypted with the user's key or with the key
// of the fixed name password; only the latter is available without a password.
void TContainerReader::DecryptName() {
  // The header-only run has no user key, so such a name stays empty in the returned information.
  if (infoOnly_ && h_.NameWithUserKey) return;
  TSecretBytes fixedKey;
  if (!h_.NameWithUserKey) {
    fixedKey = Morvex4X_DeriveKey(h_.KDF, h_.HashClass, Morvex4X_FixedNamePassword(), h_.Seed,
                                  h_.Iterations, h_.Cipher->InstanceContext().KeySize);
  }
  TDECFormattedCipher& cipher = *h_.Cipher;
  cipher.Init(h_.NameWithUserKey ? key_ : fixedKey, h_.IV, h_.IVFiller, cipher.PaddingMode());
  TBytes units = cipher.DecodeBytes(h_.EncryptedName);
  cipher.Done();
  // UTF-16 needs byte pairs, so an odd count gets 0x20 as the high byte of its last unit: 41 00 42
  // becomes 41 00 42 20, read as U+0041 and U+2042.
  if (units.size() % 2 != 0) units.push_back(0x20);
  h_.Name = Utf16ToUtf8(Utf16FromLEBytes(units));
}

void TContainerReader::VerifyPlaintextHash() {
  TFileStream& output = Decrypted();
  // Decryption left the file positioned at its end, while the hash needs it from the start.
  output.SetPosition(0);
  TBytes digest;
  h_.Hash->CalcStream(&output, output.Size(), digest,
                      ProgressForTask(onProgress_, STaskVerifyHash));
  const TBytes expected =
      Morvex4X_IntegrityValue(h_.Version, h_.HashClass, digest, h_.Seed, password_);
  // The stored value directly follows the encrypted data, so this read must come after Decrypt and
  // before VerifyTerminus.
  const TBytes stored = fields_.ReadRawBytes(digestSize_);
  if (!ConstantTimeEqual(expected, stored)) Refuse(SHashMismatch);
}

void TContainerReader::VerifyTerminus() {
  if (terminus_.empty()) return;
  const auto length = static_cast<std::int64_t>(terminus_.size());
  if (infoOnly_) {
    // A header-only run has not passed over the data, so it jumps to the end of the stream. The
    // test first makes sure the terminus would not overlap the header just parsed. In a full run
    // the position is already right.
    if (in_.Size() - length < in_.Position()) Refuse(SFileTooShort);
    in_.SetPosition(in_.Size() - length);
  }
  if (fields_.ReadRawBytes(length) != terminus_) Refuse(STerminusWrong);
}

void TContainerReader::Decompress() {
  // Here the data was inflated during Decrypt, so only the report and the end of the inflation
  // remain, before the file beneath is closed.
  if (inflating_) {
    ZLib_ReportDecompression(onProgress_, inflating_->Size(), inflating_->Reached(),
                             !inflating_->Failed() && inflating_->Ended());
    inflating_->Finish();
  }
  result_->CloseStream();
  if (!zlib_) return;
  // Both temporary files are closed by now because the decompression works on their paths.
  zlib_->CloseStream();
  Zlib_Decompress(zlib_->Path(), result_->Path(), onProgress_);
}

// Only now, with every check passed, does anything appear under the output's name; the
// result is on the disk before it replaces what was there (perhaps the container itself).
void TContainerReader::PlaceResult(std::string& outFile) {
  if (!h_.IsFolder()) {
    // The modification time below is set through the resolved path, so it applies to the file and
    // not to a link.
    const std::string target = ResolvedLink(outFile);
    result_->MoveOnto(outFile, TNewOutputAccess::OwnerOnly);
    // Like tar and 7-Zip, the file gets back the time it had; where the file system or the
    // file's owner refuses that, the decrypted file itself is still sound.
    if (h_.OrigTime != -1) SetFileModificationTimeUtc(target, h_.OrigTime);
    return;
  }
  try {
    SevenZipExtract(result_->Path(), ExpandFullPath(outFile), h_.ArchiveFormat, onProgress_);
  } catch (const EArchiveNotReadable&) {
    // The folder cannot be unpacked here: the archive is kept instead, next to the output.
    const std::string archive =
        ExcludeTrailingPathDelimiter(outFile) + SevenZip_GetExtFromAlgo(h_.ArchiveFormat, ".pack");
    // Removing the trailing delimiter puts the archive beside the folder: "docs/" with ".pack"
    // gives "docs.pack", not "docs/.pack". If the move is not possible, the file keeps its
    // temporary name, and outFile tells the caller which path holds the data.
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
  // Sub-formats 0 and 1 report No and later ones Auto, whatever the flag of this container; the
  // actual state is in IsZLibCompressed.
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
  // Sub-format 3 with a user-key name reports encryption. Any other container of sub-formats 0 to
  // 3 counts as exposing its name, even an empty one; in 4 and 5 an empty name means it was
  // hidden.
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
  // A fresh reader for each call, because header, key and sizes from one run must not carry over
  // into the next.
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
  // Without this test an empty name would select the header-only run, and the caller would get a
  // success with nothing decrypted.
  if (outFile.empty()) throw Exception(SOutputNameEmpty);
  return _Morvex4X_DecodeFile(inFile, outFile, password, onProgress);
}

TMV4FileInfo Morvex4X_DecodeFile(const std::string& inFile, const std::string& password,
                                 const TMvProgressEvent& onProgress) {
  // The reader takes the output name by reference and may change it, so it needs a variable; left
  // empty, it requests the header only.
  std::string noOutput;
  return _Morvex4X_DecodeFile(inFile, noOutput, password, onProgress);
}
