#include "container/MorvexEncodeFile.h"

#include <memory>
#include <optional>

#include "container/MorvexBackgroundDigest.h"
#include "container/MorvexBufferedStreams.h"
#include "container/MorvexChunkedEncoder.h"
#include "container/MorvexDigestStream.h"
#include "container/MorvexIdentity.h"
#include "container/MorvexKeys.h"
#include "container/MorvexProgressBridge.h"
#include "container/MorvexSecrets.h"
#include "container/MorvexStreamHMAC.h"
#include "container/MorvexStreamHelper.h"
#include "dec/cipher/DECCipherFormats.h"
#include "dec/core/DECRandom.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Base64.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextEncoding.h"
#include "util/MorvexBackgroundEntropy.h"
#include "util/MorvexFileAnalysis.h"
#include "util/MorvexOutputTarget.h"
#include "util/MorvexTempFiles.h"
#include "util/MorvexZLib.h"

namespace {

// The plaintext length of sub-format 0 is a 32-bit field.
constexpr std::int64_t kSubFormat0Limit = 0x100000000;
constexpr long double kCompressibleEntropy = 7.5L;
constexpr std::uint8_t kFlagFolder = 1;
constexpr std::uint8_t kFlagZLib = 2;
constexpr std::uint8_t kSubFormat3Terminus[] = {0x63, 0xF3, 0xDF, 0x89, 0xB7, 0x27, 0x20, 0xEA};

TBytes Concat(std::initializer_list<TByteView> parts) {
  TBytes all;
  for (TByteView part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The name without its folder, as the sub-format stores it.
class TNameField {
 public:
  TNameField(const std::string& inFile, const TMV4Parameters& p)
      : name_(ExtractFileName(ExcludeTrailingPathDelimiter(inFile))),
        exposed_(p.ContainFileOrigName == fpExpose) {
    if (p.Mv4FormatVersion >= fvMv50 && exposed_ && name_.size() >= 256)
      throw Exception("Filename too long");
  }

  // Sub-format 1: 8-bit text ended by "?". A "?" or control byte inside the name would end
  // or break it early for the reader and shift every later field, so they become "_".
  RawByteString SubFormat1() const {
    RawByteString text = exposed_ ? Utf8ToWindows1252(name_) : "";
    for (char& c : text)
      if (c == '?' || static_cast<std::uint8_t>(c) < 0x20) c = '_';
    return text + "?";
  }
  RawByteString SubFormat2() const { return (exposed_ ? Base64EncodeMime(name_) : "") + "?"; }
  TBytes Utf16LE() const {
    const std::u16string units = Utf8ToUtf16(name_);
    TBytes bytes;
    for (char16_t u : units) {
      bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
  }
  // Sub-formats 4 and 5: the UTF-8 bytes, only when exposed.
  RawByteString Utf8() const { return exposed_ ? name_ : ""; }

 private:
  std::string name_;
  bool exposed_;
};

// Refusals that need nothing but the arguments, so nothing is created before them.
void CheckWriterArguments(const TMV4Parameters& p, const std::string& password) {
  Assert(p.Mv4FormatVersion <= fvMv51, "Unknown container format version");
  if (password.empty()) throw Exception("An empty password is not allowed");
  if (p.IVSizeInBytes < 0 || p.IVSizeInBytes > 255)
    throw Exception::CreateFmt("IV size %d not possible: a container stores 0 to 255 bytes",
                               p.IVSizeInBytes);
  if (p.SeedSize < 0 || p.SeedSize > 255)
    throw Exception::CreateFmt("Seed size %d not possible: a container stores 0 to 255 bytes",
                               p.SeedSize);
  Assert(p.KDF >= kvKdf1 && p.KDF <= kvPbkdf2, "Unknown key derivation function");
  // Sub-formats 4 and 5 store the cipher MAC in one block, but the stream ciphers' MAC is
  // their whole buffer: such a container could never be completed, so it is not begun.
  const TCipherContext context = p.CipherClass->Context();
  if (p.Mv4FormatVersion >= fvMv50 && p.CipherMode != cmECBx &&
      context.BufferSize != context.BlockSize)
    throw Exception::CreateFmt("Cipher %s cannot be stored in mode %s in this format version",
                               p.CipherClass->Name, CipherModeName(p.CipherMode).c_str());
  Assert(!p.CipherClass->LegacyXorSequence, "Legacy ciphers cannot encrypt containers");
  // The old sub-formats name only the classes they knew; any other would be stored as an
  // identity no reader can resolve.
  if (p.Mv4FormatVersion != fvMv40) {
    const std::int64_t base = FormatIdentityBase[p.Mv4FormatVersion];
    const bool legacy = p.Mv4FormatVersion < fvMv50;
    if (MV_DEC_Identity(base, p.CipherClass->Name, legacy) < 0)
      throw Exception::CreateFmt("Cipher %s cannot be stored in this format version",
                                 p.CipherClass->Name);
    if (MV_DEC_Identity(base, p.HashClass->Name, legacy) < 0)
      throw Exception::CreateFmt("Hash %s cannot be stored in this format version",
                                 p.HashClass->Name);
  }
}

TGUID ArchiveFormatFor(const TMV4Parameters& p) {
  switch (p.Mv4FormatVersion) {
    case fvOrsolanExample:
      throw Exception(
          "Encryption of folders is not supported. Please pack the file contents using an "
          "external tool.");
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

// Raised through the encryption when the entropy asks for compression after all.
struct TSpeculationAbandoned {};

// The entropy test needs the whole input before the flags byte can be written. Rather than
// wait for it, the writer encrypts the input as though it stays uncompressed while the
// entropy is counted on another thread, and starts again, compressed, only when the entropy
// says so. The reports come as from the sequential steps: first the entropy test's, then,
// once the verdict is in, those of the encryption, which starts at the point it has reached.
class TSpeculation {
 public:
  TSpeculation(TBackgroundEntropy& entropy, const TMvProgressEvent& onProgress, bool mayCompress)
      : entropy_(entropy), onProgress_(onProgress), mayCompress_(mayCompress) {}

  TDECProgressEvent EncodeProgress() {
    return [this](std::int64_t end, std::int64_t pos, TDECProgressState state) {
      if (verdict_) {
        if (!*verdict_) Forward(end, pos, state);  // else abandoned: silent on the way out
        return;
      }
      if (state == TDECProgressState::Started) encodeEnd_ = end;
      // The last report, also on the way out of a failure: the verdict waits for Settle.
      if (state == TDECProgressState::Finished) return;
      // The encryption keeps behind half of what the entropy test has counted, so the
      // verdict comes with half the input or more still to encrypt: the encryption reports
      // most of its work as it does it, and a verdict for compression wastes little.
      if (!entropy_.ReportUntilCounted(2 * pos)) return;
      Decide();
      Forward(end, 0, TDECProgressState::Started);
      if (state != TDECProgressState::Started) Forward(end, pos, state);
    };
  }

  // After the encryption: the verdict, and the encryption's reports if it had any.
  void Settle() {
    if (verdict_) return;
    Decide();
    if (encodeEnd_) ReportCompletedStep(onProgress_, kEncodeTask, *encodeEnd_);
  }

 private:
  static constexpr const char* kEncodeTask = "Encode stream";

  void Decide() {
    const bool compressible = entropy_.Result() < kCompressibleEntropy;
    verdict_ = mayCompress_ && compressible;
    if (*verdict_) throw TSpeculationAbandoned{};
  }
  void Forward(std::int64_t end, std::int64_t pos, TDECProgressState state) {
    if (onProgress_) onProgress_(end, pos, kEncodeTask, static_cast<TMvProgressState>(state));
  }

  TBackgroundEntropy& entropy_;
  const TMvProgressEvent& onProgress_;
  const bool mayCompress_;
  std::optional<bool> verdict_;
  std::optional<std::int64_t> encodeEnd_;
};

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
  // What the header says of the input.
  struct TLayout {
    bool IsFolder;
    bool Compressed;
    TGUID Archive;
    const TNameField& Name;
  };

  void WriteContainer(TStream& out, TStream& data, std::int64_t size, const TLayout& layout,
                      TSpeculation* speculation);
  void WriteHeader(TStreamHelper& w, const TLayout& layout);
  void WriteSubFormat3Name(TStreamHelper& w, const TNameField& name);
  void WriteAlgorithms(TStreamHelper& w);
  void WriteEncryptedData(TStreamHelper& w, TStream& data, std::int64_t size,
                          const TDECProgressEvent& onProgress);
  void WriteCompressedData(TStreamHelper& w, TStream& input, std::int64_t size,
                           TBackgroundDigest* plaintextDigest, const TDECProgressEvent& onProgress);
  void WriteCipherMAC(TStreamHelper& w);
  TBytes IntegrityOfPlaintext(const TBytes& digest);

  const std::string& in_;
  const std::string& out_;
  const std::string& password_;
  const TMV4Parameters& p_;
  const TMv4FormatVersion v_;
  const TMvProgressEvent& onProgress_;

  std::unique_ptr<TDECFormattedCipher> cipher_;
  std::unique_ptr<TDECHash> hash_;
  TBytes passwordBytes_, key_, iv_, seed_;
  std::uint8_t tagLength_ = 0;
};

void TContainerWriter::Run() {
  const TWipeGuard wipe{&passwordBytes_, &key_};
  const bool isFolder = DirectoryExists(in_);
  if (!isFolder && !FileExists(in_))
    throw Exception::CreateFmt("File or folder %s not found", in_.c_str());
  WritableOutputFile(out_);
  if (v_ == fvOrsolanExample && !isFolder && FileSizeOf(in_).value_or(0) >= kSubFormat0Limit)
    throw Exception("Files of 4 GiB or more cannot be stored in format version 0");
  const TNameField name(in_, p_);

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

  if (p_.IVSizeInBytes > 0) iv_ = RandomBytes(p_.IVSizeInBytes);
  seed_ = RandomBytes(p_.SeedSize);
  hash_ = CreateHash(p_.HashClass);
  cipher_ = CreateFormattedCipher(v_ < fvMv50 ? MV_DEC_LegacyCipherVariant(p_.CipherClass)
                                              : p_.CipherClass);
  cipher_->SetMode(p_.CipherMode);
  cipher_->SetPaddingMode(p_.PaddingMode);
  passwordBytes_ = Morvex4X_PasswordBytes(password_, v_);

  const bool mayCompress = v_ != fvOrsolanExample;
  bool compress = compression == TCompression::Yes && mayCompress;
  TMorvexTempFile container([&] { return Morvex4X_OutputTempName(out_); });
  key_ = Morvex4X_DeriveKey(p_.KDF, p_.HashClass, passwordBytes_, seed_, p_.PBKDF_Iterations,
                            p_.CipherClass->Context().KeySize, onProgress_);
  if (entropy) {
    TSpeculation speculation(*entropy, onProgress_, mayCompress);
    try {
      WriteContainer(container.Stream(), input, inputSize, {isFolder, false, archiveFormat, name},
                     &speculation);
    } catch (const TSpeculationAbandoned&) {
      compress = true;
      container.Stream().SetSize(0);
      container.Stream().SetPosition(0);
    }
  }
  if (!entropy || compress)
    WriteContainer(container.Stream(), input, inputSize, {isFolder, compress, archiveFormat, name},
                   nullptr);
  container.MoveOnto(out_, TNewOutputAccess::Umask);
  if (archive) archive->Remove();
}

// The whole container, with the integrity values computed as it is written: the HMAC of
// sub-formats 4 and 5 over every byte written up to the tag, the digest of sub-formats 1 to
// 3 over the plaintext as it is read for encryption, both on a thread of their own.
void TContainerWriter::WriteContainer(TStream& out, TStream& data, std::int64_t size,
                                      const TLayout& layout, TSpeculation* speculation) {
  data.SetPosition(0);
  std::optional<TStreamHMAC> hmac;
  std::optional<TBackgroundDigest> digest;
  std::optional<TDigestStream> authenticated, hashed;
  TWriteBehindStream container(out, false);
  TReadAheadStream input(data);
  TStream* sink = &container;
  TStream* plaintext = &input;
  if (v_ >= fvMv50) {
    hmac.emplace(p_.HashClass, key_);
    digest.emplace(hmac->Inner(), false, size);
    sink = &authenticated.emplace(container, *digest);
  } else if (v_ != fvOrsolanExample) {
    hash_->Init();
    digest.emplace(*hash_, true, size);
    // Compressed, the digest covers the compressed data, which never passes through a stream.
    if (!layout.Compressed) plaintext = &hashed.emplace(input, *digest);
  }
  TStreamHelper w(*sink);
  WriteHeader(w, layout);
  WriteAlgorithms(w);
  const TDECProgressEvent progress =
      speculation ? speculation->EncodeProgress() : ProgressForTask(onProgress_, "Encode stream");
  if (layout.Compressed)
    WriteCompressedData(w, data, size, digest && !hmac ? &*digest : nullptr, progress);
  else
    WriteEncryptedData(w, *plaintext, size, progress);
  if (speculation) speculation->Settle();
  container.WritePending();
  TStreamHelper tail(out);
  if (hmac) {
    digest->Finish();
    const TBytes mac = hmac->Finish();
    ReportCompletedStep(onProgress_, "Calc HMAC", digest->Added());
    tail.WriteRawBytes(mac);
  } else if (digest) {
    digest->Finish();
    hash_->Done();
    ReportCompletedStep(onProgress_, "Calc hash", digest->Added());
    tail.WriteRawBytes(IntegrityOfPlaintext(hash_->DigestAsBytes()));
    if (v_ == fvMv41Beta) tail.WriteRawByteString(Base64EncodeMime("MVTERMINUS"));
    if (v_ == fvMv41FinalCancelled) tail.WriteRawBytes(kSubFormat3Terminus);
  }
}

// Fields 1 to 7.
void TContainerWriter::WriteHeader(TStreamHelper& w, const TLayout& layout) {
  const bool isFolder = layout.IsFolder;
  const TNameField& name = layout.Name;
  if (v_ >= fvMv50) w.WriteRawByteString(Morvex4X_OidLine(v_));
  if (v_ == fvOrsolanExample) return;
  w.WriteByte(static_cast<std::uint8_t>((isFolder ? kFlagFolder : 0) |
                                        (layout.Compressed ? kFlagZLib : 0)));
  if (v_ <= fvMv41FinalCancelled) w.WriteByte(v_);
  if (v_ == fvMv51) w.WriteGuid(layout.Archive);
  switch (v_) {
    case fvMv40:
      w.WriteRawByteString(name.SubFormat1());
      break;
    case fvMv41Beta:
      w.WriteRawByteString(name.SubFormat2());
      break;
    case fvMv41FinalCancelled:
      WriteSubFormat3Name(w, name);
      break;
    default: {
      const RawByteString utf8 = name.Utf8();
      w.WriteByte(static_cast<std::uint8_t>(utf8.size()));
      w.WriteRawByteString(utf8);
      const bool file = !isFolder;
      w.WriteInt64(p_.ContainFileOrigSize && file ? FileSizeOf(in_).value_or(-1) : -1);
      w.WriteInt64(p_.ContainFileOrigDate && file ? FileModificationTimeUtc(in_).value_or(-1) : -1);
    }
  }
}

void TContainerWriter::WriteSubFormat3Name(TStreamHelper& w, const TNameField& name) {
  const bool userKey = p_.ContainFileOrigName == fpEncryptWithUserKey;
  w.WriteByte(userKey ? 1 : 0);
  TBytes nameKey =
      userKey ? key_
              : Morvex4X_DeriveKey(p_.KDF, p_.HashClass, Morvex4X_FixedNamePassword(), seed_,
                                   p_.PBKDF_Iterations, static_cast<std::int32_t>(key_.size()));
  TBytes plain = name.Utf16LE();
  const TWipeGuard wipe{&nameKey, &plain};
  cipher_->Init(nameKey, iv_, p_.IVFillByte, cipher_->PaddingMode());
  const TBytes encrypted = cipher_->EncodeBytes(plain);
  cipher_->Done();
  w.WriteLongBE(static_cast<std::uint32_t>(encrypted.size()));
  w.WriteRawBytes(encrypted);
}

// Fields 8 to 20.
void TContainerWriter::WriteAlgorithms(TStreamHelper& w) {
  const std::int64_t base = FormatIdentityBase[v_];
  const bool legacy = v_ < fvMv50;
  if (v_ == fvMv41Beta || v_ == fvMv41FinalCancelled)
    w.WriteLongBE(static_cast<std::uint32_t>(base));
  if (v_ != fvMv40) {
    w.WriteLongBE(static_cast<std::uint32_t>(MV_DEC_Identity(base, p_.CipherClass->Name, legacy)));
    w.WriteByte(cipher_->Mode());
    w.WriteLongBE(static_cast<std::uint32_t>(MV_DEC_Identity(base, p_.HashClass->Name, legacy)));
  }
  if (v_ >= fvMv50) {
    w.WriteByte(static_cast<std::uint8_t>(iv_.size()));
    w.WriteRawBytes(iv_);
    w.WriteByte(p_.IVFillByte);
    w.WriteByte(cipher_->PaddingMode());
  }
  if (v_ != fvMv40) w.WriteByte(static_cast<std::uint8_t>(seed_.size()));
  w.WriteRawBytes(seed_);
  if (v_ >= fvMv50) {
    w.WriteByte(p_.KDF);
    if (p_.KDF == kvPbkdf2) w.WriteInt32(p_.PBKDF_Iterations);
    if (p_.CipherMode == cmGCM) {
      tagLength_ = std::min<std::uint8_t>(p_.GCMAuthTagSizeInBytes, 16);
      cipher_->SetAuthenticationResultBitLength(8 * tagLength_);
      w.WriteByte(tagLength_);
    }
  }
}

// Fields 21 to 24: Size bytes from position 0 of Data, then the cipher's MAC and tag.
void TContainerWriter::WriteEncryptedData(TStreamHelper& w, TStream& data, std::int64_t size,
                                          const TDECProgressEvent& onProgress) {
  cipher_->Init(key_, iv_, p_.IVFillByte, cipher_->PaddingMode());
  if (v_ == fvOrsolanExample) w.WriteLongBE(static_cast<std::uint32_t>(size));
  cipher_->EncodeStream(data, w.Stream(), size, onProgress);
  WriteCipherMAC(w);
}

// The same fields for the compressed form of Size bytes of Input: the compressor's output
// goes straight into the cipher (and the digest of the old sub-formats), whose length is
// known only at its end; the encryption then reports as if it had read the data from a file.
void TContainerWriter::WriteCompressedData(TStreamHelper& w, TStream& input, std::int64_t size,
                                           TBackgroundDigest* plaintextDigest,
                                           const TDECProgressEvent& onProgress) {
  cipher_->Init(key_, iv_, p_.IVFillByte, cipher_->PaddingMode());
  TChunkedEncoder encoder(*cipher_, w.Stream());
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
  cipher_->Done();
  const bool withMac = (v_ == fvOrsolanExample || v_ >= fvMv50) && cipher_->Mode() != cmECBx;
  if (withMac) {
    const TBytes mac = cipher_->CalcMACBytes();
    if (v_ == fvOrsolanExample) {
      w.WriteByte(static_cast<std::uint8_t>(mac.size()));
    } else {
      Assert(static_cast<std::int32_t>(mac.size()) == cipher_->InstanceContext().BlockSize,
             "Cipher MAC length differs from the block size");
    }
    w.WriteRawBytes(mac);
  }
  if (v_ >= fvMv50 && cipher_->Mode() == cmGCM) {
    const TBytes tag = cipher_->CalculatedAuthenticationResult();
    Assert(tag.size() == tagLength_, "GCM tag length differs from the stored length");
    w.WriteRawBytes(tag);
  }
}

// Sub-formats 1 to 3: the digest of the plaintext, mixed with seed and password in 2 and 3.
TBytes TContainerWriter::IntegrityOfPlaintext(const TBytes& digest) {
  const auto h = [&](const TBytes& x) { return hash_->CalcBytes(x); };
  switch (v_) {
    case fvMv41Beta:
      return h(Concat({digest, seed_, passwordBytes_}));
    case fvMv41FinalCancelled: {
      TBytes inner = h(Concat({seed_, h(Concat({seed_, passwordBytes_}))}));
      const TWipeGuard wipe{&inner};
      return h(Concat({digest, seed_, inner}));
    }
    default:
      return digest;
  }
}

}  // namespace

void Morvex4X_EncodeFile(const std::string& inFile, const std::string& outFile,
                         const std::string& password, const TMV4Parameters& params,
                         const TMvProgressEvent& onProgress) {
  if (outFile.empty()) throw Exception("Output filename must not be empty");
  Morvex4X_ValidateParameterBlock(params);
  CheckWriterArguments(params, password);
  TContainerWriter(inFile, outFile, password, params, onProgress).Run();
}
