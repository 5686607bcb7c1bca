#include "container/MorvexEncodeFile.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "container/MorvexBackgroundDigest.h"
#include "container/MorvexBufferedStreams.h"
#include "container/MorvexChunkedEncoder.h"
#include "container/MorvexContainerHeader.h"
#include "container/MorvexDigestStream.h"
#include "container/MorvexIdentity.h"
#include "container/MorvexIntegrity.h"
#include "container/MorvexKeys.h"
#include "container/MorvexMessages.h"
#include "container/MorvexNameField.h"
#include "container/MorvexProgressBridge.h"
#include "container/MorvexStreamHMAC.h"
#include "container/MorvexStreamHelper.h"
#include "container/MorvexTentativeEncryption.h"
#include "dec/cipher/DECCipherFormats.h"
#include "dec/core/DECRandom.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "util/MorvexBackgroundEntropy.h"
#include "util/MorvexFileAnalysis.h"
#include "util/MorvexOutputTarget.h"
#include "util/MorvexTempFiles.h"
#include "util/MorvexZLib.h"

namespace {

// The plaintext length of sub-format 0 is a 32-bit field.
constexpr std::int64_t kSubFormat0Limit = 0x100000000;
constexpr std::uint8_t kFlagFolder = 1;
constexpr std::uint8_t kFlagZLib = 2;

// Refusals that need nothing but the arguments, so nothing is created before them.
void CheckWriterArguments(const TMV4Parameters& p, const std::string& password) {
  Assert(p.Mv4FormatVersion <= fvMv51, "Unknown container format version");
  if (password.empty()) throw Exception(SEmptyPassword);
  if (p.IVSizeInBytes < 0 || p.IVSizeInBytes > 255)
    throw Exception::CreateFmt(SIVSizeImpossible, p.IVSizeInBytes);
  if (p.SeedSize < 0 || p.SeedSize > 255)
    throw Exception::CreateFmt(SSeedSizeImpossible, p.SeedSize);
  Assert(p.KDF >= kvKdf1 && p.KDF <= kvPbkdf2, "Unknown key derivation function");
  // Sub-formats 4 and 5 store the cipher MAC in one block, but the stream ciphers' MAC is
  // their whole buffer: such a container could never be completed, so it is not begun.
  const TCipherContext context = p.CipherClass->Context();
  if (p.Mv4FormatVersion >= fvMv50 && p.CipherMode != cmECBx &&
      context.BufferSize != context.BlockSize)
    throw Exception::CreateFmt(SCipherModeNotStorable, p.CipherClass->Name,
                               CipherModeName(p.CipherMode).c_str());
  Assert(!p.CipherClass->LegacyXorSequence, "Legacy ciphers cannot encrypt containers");
  // The old sub-formats name only the classes they knew; any other would be stored as an
  // identity no reader can resolve.
  if (p.Mv4FormatVersion != fvMv40) {
    const std::int64_t base = FormatIdentityBase[p.Mv4FormatVersion];
    const bool legacy = p.Mv4FormatVersion < fvMv50;
    if (MV_DEC_Identity(base, p.CipherClass->Name, legacy) < 0)
      throw Exception::CreateFmt(SCipherNotStorable, p.CipherClass->Name);
    if (MV_DEC_Identity(base, p.HashClass->Name, legacy) < 0)
      throw Exception::CreateFmt(SHashNotStorable, p.HashClass->Name);
  }
}

TGUID ArchiveFormatFor(const TMV4Parameters& p) {
  switch (p.Mv4FormatVersion) {
    case fvOrsolanExample:
      throw Exception(SFoldersUnsupported);
    case fvMv50:
      return ArchiveFormat7z();
    case fvMv51:
      return p.SevenZipAlgo;
    default:
      return ArchiveFormatZip();
  }
}

enum class TCompression { No, Yes, ByEntropy };

TCompression CompressionOf(const TMV4Parameters& p, bool isFolder, const std::string& source) {
  switch (p.ShouldBeZLibCompressed) {
    case TYesNoAuto::Yes:
      return TCompression::Yes;
    case TYesNoAuto::No:
      return TCompression::No;
    case TYesNoAuto::Auto:
      break;
  }
  return isFolder || IsCompressedFileType(source) ? TCompression::No : TCompression::ByEntropy;
}

class TContainerWriter {
 public:
  TContainerWriter(const std::string& inFile, const std::string& outFile,
                   const std::string& password, const TMV4Parameters& params,
                   const TMvProgressEvent& onProgress)
      : in_(inFile),
        out_(outFile),
        password_(password),
        p_(params),
        v_(params.Mv4FormatVersion),
        onProgress_(onProgress) {}

  void Run();

 private:
  void CompleteHeader(bool isFolder, const TGUID& archiveFormat);
  void WriteContainer(TStream& out, TStream& data, std::int64_t size, bool compressed,
                      TTentativeEncryption* tentative);
  void WriteTagLength(TStreamHelper& w);
  void WriteEncryptedData(TStreamHelper& w, TStream& data, std::int64_t size,
                          const TDECProgressEvent& onProgress);
  void WriteCompressedData(TStreamHelper& w, TStream& input, std::int64_t size,
                           TBackgroundDigest* plaintextDigest, const TDECProgressEvent& onProgress);
  void WriteCipherMAC(TStreamHelper& w);

  const std::string& in_;
  const std::string& out_;
  const std::string& password_;
  const TMV4Parameters& p_;
  const TMv4FormatVersion v_;
  const TMvProgressEvent& onProgress_;

  // Holds the cipher, the IV and the seed too.
  TContainerHeader header_;
  std::unique_ptr<TDECHash> hash_;
  TSecretBytes passwordBytes_, key_;
  std::uint8_t tagLength_ = 0;
};

void TContainerWriter::Run() {
  const bool isFolder = DirectoryExists(in_);
  if (!isFolder && !FileExists(in_)) throw Exception::CreateFmt(SFileOrFolderNotFound, in_.c_str());
  WritableOutputFile(out_);
  if (v_ == fvOrsolanExample && !isFolder && FileSizeOf(in_).value_or(0) >= kSubFormat0Limit)
    throw Exception(SFileTooLargeForFormat0);
  header_.Name = Morvex4X_StoredName(in_, p_);

  // Temporary files are declared before the streams on them, so they outlive the streams.
  std::optional<TMorvexTempFile> archive;
  const TGUID archiveFormat = isFolder ? ArchiveFormatFor(p_) : NoArchiveFormat;
  std::string source = in_;
  if (isFolder) {
    SevenZip_CheckPackable(archiveFormat);
    archive.emplace([&] { return Morvex4X_ArchiveTempName(out_, archiveFormat); });
    archive->CloseStream();
    SevenZipFolder(in_, archive->Path(), archiveFormat, onProgress_);
    source = archive->Path();
  }
  // The input is opened once: every pass reads the size it had then.
  TFileStream input(source, TFileMode::fmOpenRead);
  const std::int64_t inputSize = input.Size();
  const TCompression compression = CompressionOf(p_, isFolder, source);
  std::optional<TBackgroundEntropy> entropy;
  if (compression == TCompression::ByEntropy) entropy.emplace(source, inputSize, onProgress_);

  if (p_.IVSizeInBytes > 0) header_.IV = RandomBytes(p_.IVSizeInBytes);
  header_.Seed = RandomBytes(p_.SeedSize);
  hash_ = CreateHash(p_.HashClass);
  header_.Cipher = CreateFormattedCipher(v_ < fvMv50 ? MV_DEC_LegacyCipherVariant(p_.CipherClass)
                                                     : p_.CipherClass);
  header_.Cipher->SetMode(p_.CipherMode);
  header_.Cipher->SetPaddingMode(p_.PaddingMode);
  passwordBytes_ = Morvex4X_PasswordBytes(password_, v_);

  const bool mayCompress = v_ != fvOrsolanExample;
  bool compress = compression == TCompression::Yes && mayCompress;
  TMorvexTempFile container([&] { return Morvex4X_OutputTempName(out_); });
  key_ = Morvex4X_DeriveKey(p_.KDF, p_.HashClass, passwordBytes_, header_.Seed, p_.PBKDF_Iterations,
                            p_.CipherClass->Context().KeySize, onProgress_);
  CompleteHeader(isFolder, archiveFormat);
  bool written = false;
  if (entropy && entropy->CountedAtOnce()) {
    // A small input is counted already: the verdict comes before its one encryption.
    compress = mayCompress && EntropyAsksForCompression(entropy->Result());
  } else if (entropy) {
    TTentativeEncryption tentative(*entropy, onProgress_, mayCompress);
    try {
      WriteContainer(container.Stream(), input, inputSize, false, &tentative);
      written = true;
    } catch (const TTentativeEncryptionAbandoned&) {
      compress = true;
      container.Stream().SetSize(0);
      container.Stream().SetPosition(0);
    }
  }
  if (!written) WriteContainer(container.Stream(), input, inputSize, compress, nullptr);
  container.MoveOnto(out_, TNewOutputAccess::Umask);
  if (archive) archive->Remove();
}

// The header fields beyond the cipher, the IV, the seed and the name, which are in place; the
// compression flag is each attempt's own.
void TContainerWriter::CompleteHeader(bool isFolder, const TGUID& archiveFormat) {
  TContainerHeader& h = header_;
  h.Version = v_;
  h.Flags = isFolder ? kFlagFolder : 0;
  h.ArchiveFormat = archiveFormat;
  h.OrigSize = p_.ContainFileOrigSize && !isFolder ? FileSizeOf(in_).value_or(-1) : -1;
  h.OrigTime = p_.ContainFileOrigDate && !isFolder ? FileModificationTimeUtc(in_).value_or(-1) : -1;
  h.IdentityBase = FormatIdentityBase[v_];
  h.CipherClass = p_.CipherClass;
  h.HashClass = p_.HashClass;
  h.IVFiller = p_.IVFillByte;
  h.KDF = p_.KDF;
  h.Iterations = p_.PBKDF_Iterations;
  h.NameWithUserKey = p_.ContainFileOrigName == fpEncryptWithUserKey;
  if (v_ == fvMv41FinalCancelled) h.EncryptedName = Morvex4X_EncryptName(h, key_);
}

// The whole container, with the integrity values computed as it is written: the HMAC of
// sub-formats 4 and 5 over every byte written up to the tag, the digest of sub-formats 1 to
// 3 over the plaintext as it is read for encryption, both on a thread of their own.
void TContainerWriter::WriteContainer(TStream& out, TStream& data, std::int64_t size,
                                      bool compressed, TTentativeEncryption* tentative) {
  data.SetPosition(0);
  std::optional<TStreamHMAC> hmac;
  std::optional<TBackgroundDigest> digest;
  std::optional<TDigestStream> authenticated, hashed;
  TWriteBehindStream container(out);
  TReadAheadStream input(data);
  TStream* sink = &container;
  TStream* plaintext = &input;
  if (v_ >= fvMv50) {
    hmac.emplace(p_.HashClass, key_);
    digest.emplace(hmac->Inner(), size);
    sink = &authenticated.emplace(container, *digest);
  } else if (v_ != fvOrsolanExample) {
    hash_->Init();
    digest.emplace(*hash_, size);
    // Compressed, the digest covers the compressed data, which never passes through a stream.
    if (!compressed) plaintext = &hashed.emplace(input, *digest);
  }
  header_.Flags = static_cast<std::uint8_t>((header_.IsFolder() ? kFlagFolder : 0) |
                                            (compressed ? kFlagZLib : 0));
  WriteContainerHeader(*sink, header_);
  TStreamHelper w(*sink);
  WriteTagLength(w);
  const TDECProgressEvent progress =
      tentative ? tentative->EncodeProgress() : ProgressForTask(onProgress_, STaskEncode);
  if (compressed)
    WriteCompressedData(w, data, size, digest && !hmac ? &*digest : nullptr, progress);
  else
    WriteEncryptedData(w, *plaintext, size, progress);
  if (tentative) tentative->Settle();
  container.WritePending();
  TStreamHelper tail(out);
  if (hmac) {
    digest->Finish();
    const TBytes mac = hmac->Finish();
    ReportCompletedStep(onProgress_, STaskCalcHMAC, digest->Added());
    tail.WriteRawBytes(mac);
  } else if (digest) {
    digest->Finish();
    hash_->Done();
    ReportCompletedStep(onProgress_, STaskCalcHash, digest->Added());
    tail.WriteRawBytes(Morvex4X_IntegrityValue(v_, p_.HashClass, hash_->DigestAsBytes(),
                                               header_.Seed, passwordBytes_));
    tail.WriteRawBytes(Morvex4X_Terminus(v_));
  }
}

// Sub-formats 4 and 5 in GCM: the tag length, the last field before the data.
void TContainerWriter::WriteTagLength(TStreamHelper& w) {
  if (v_ < fvMv50 || p_.CipherMode != cmGCM) return;
  tagLength_ = std::min<std::uint8_t>(p_.GCMAuthTagSizeInBytes, 16);
  header_.Cipher->SetAuthenticationResultBitLength(8 * tagLength_);
  w.WriteByte(tagLength_);
}

// Fields 21 to 24: Size bytes from position 0 of Data, then the cipher's MAC and tag.
void TContainerWriter::WriteEncryptedData(TStreamHelper& w, TStream& data, std::int64_t size,
                                          const TDECProgressEvent& onProgress) {
  TDECFormattedCipher& cipher = *header_.Cipher;
  cipher.Init(key_, header_.IV, p_.IVFillByte, cipher.PaddingMode());
  if (v_ == fvOrsolanExample) w.WriteLongBE(static_cast<std::uint32_t>(size));
  cipher.EncodeStream(data, w.Stream(), size, onProgress);
  WriteCipherMAC(w);
}

// The same fields for the compressed form of Size bytes of Input: the compressor's output
// goes straight into the cipher (and the digest of the old sub-formats), whose length is
// known only at its end; the encryption then reports as if it had read the data from a file.
void TContainerWriter::WriteCompressedData(TStreamHelper& w, TStream& input, std::int64_t size,
                                           TBackgroundDigest* plaintextDigest,
                                           const TDECProgressEvent& onProgress) {
  TDECFormattedCipher& cipher = *header_.Cipher;
  cipher.Init(key_, header_.IV, p_.IVFillByte, cipher.PaddingMode());
  TChunkedEncoder encoder(cipher, w.Stream());
  ZLib_CompressParallel(
      input, size,
      [&](const std::uint8_t* data, std::size_t length) {
        if (plaintextDigest != nullptr) plaintextDigest->Add(data, length);
        encoder.Add(data, length);
      },
      onProgress_);
  ReportChunkedStream(onProgress, encoder.Finish(), encoder.ChunkLength());
  WriteCipherMAC(w);
}

void TContainerWriter::WriteCipherMAC(TStreamHelper& w) {
  TDECFormattedCipher& cipher = *header_.Cipher;
  cipher.Done();
  const bool withMac = (v_ == fvOrsolanExample || v_ >= fvMv50) && cipher.Mode() != cmECBx;
  if (withMac) {
    const TBytes mac = cipher.CalcMACBytes();
    if (v_ == fvOrsolanExample) {
      w.WriteByte(static_cast<std::uint8_t>(mac.size()));
    } else {
      Assert(static_cast<std::int32_t>(mac.size()) == cipher.InstanceContext().BlockSize,
             "Cipher MAC length differs from the block size");
    }
    w.WriteRawBytes(mac);
  }
  if (v_ >= fvMv50 && cipher.Mode() == cmGCM) {
    const TBytes tag = cipher.CalculatedAuthenticationResult();
    Assert(tag.size() == tagLength_, "GCM tag length differs from the stored length");
    w.WriteRawBytes(tag);
  }
}

}  // namespace

void Morvex4X_EncodeFile(const std::string& inFile, const std::string& outFile,
                         const std::string& password, const TMV4Parameters& params,
                         const TMvProgressEvent& onProgress) {
  if (outFile.empty()) throw Exception(SOutputNameEmpty);
  Morvex4X_ValidateParameterBlock(params);
  CheckWriterArguments(params, password);
  TContainerWriter(inFile, outFile, password, params, onProgress).Run();
}
