#include "container/MorvexEncodeFile.h"

#include <memory>
#include <optional>

#include "container/MorvexDigestStream.h"
#include "container/MorvexIdentity.h"
#include "container/MorvexKeys.h"
#include "container/MorvexProgressBridge.h"
#include "container/MorvexSecrets.h"
#include "container/MorvexStreamHMAC.h"
#include "container/MorvexStreamHelper.h"
#include "dec/cipher/DECCipherFormats.h"
#include "dec/cipher/DECRandom.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Base64.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextEncoding.h"
#include "util/MorvexFileAnalysis.h"
#include "util/MorvexTempFiles.h"
#include "util/MorvexZLib.h"

namespace {

// The plaintext length of sub-format 0 is a 32-bit field.
constexpr std::int64_t kSubFormat0Limit = 0x100000000;
constexpr long double kCompressibleEntropy = 7.5L;
constexpr std::uint8_t kFlagFolder = 1;
constexpr std::uint8_t kFlagZLib = 2;
constexpr std::uint8_t kSubFormat3Terminus[] = {0x63, 0xF3, 0xDF, 0x89, 0xB7, 0x27, 0x20, 0xEA};

// The start-up of the container module seeds the generator from the clock once more, so
// the first IV or seed of a run never comes from a pool seeded only once.
[[maybe_unused]] const bool kSeededAtStartUp = (RandomSeed(), true);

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
  static const TDECClass legacyBase = FindKnownClass("TCipher_HlxMorvexOldCipher");
  Assert(legacyBase == nullptr || !p.CipherClass->InheritsFrom(legacyBase),
         "Legacy ciphers cannot encrypt containers");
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

bool ShouldCompress(const TMV4Parameters& p, bool isFolder, const std::string& source,
                    const TMvProgressEvent& onProgress) {
  switch (p.ShouldBeZLibCompressed) {
    case TYesNoAuto::Yes:
      return true;
    case TYesNoAuto::No:
      return false;
    case TYesNoAuto::Auto:
      break;
  }
  return !isFolder && !IsCompressedFileType(source) &&
         ShannonEntropy(source, onProgress) < kCompressibleEntropy;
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
  void WriteHeader(TStreamHelper& w, bool isFolder, bool compressed, const TGUID& archive,
                   const TNameField& name);
  void WriteSubFormat3Name(TStreamHelper& w, const TNameField& name);
  void WriteAlgorithms(TStreamHelper& w);
  void WriteEncryptedData(TStreamHelper& w, TStream& data);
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
  if (v_ == fvOrsolanExample && !isFolder && FileSizeOf(in_).value_or(0) >= kSubFormat0Limit)
    throw Exception("Files of 4 GiB or more cannot be stored in format version 0");
  const TNameField name(in_, p_);

  // Temporary files are declared before the streams on them, so they outlive the streams.
  std::optional<TMorvexTempFile> archive, zlib;
  const TGUID archiveFormat = isFolder ? ArchiveFormatFor(p_) : NoArchiveFormat;
  std::string source = in_;
  if (isFolder) {
    archive.emplace([&] { return Morvex4X_ArchiveTempName(out_, archiveFormat); });
    archive->CloseStream();
    SevenZipFolder(in_, archive->Path(), archiveFormat, onProgress_);
    source = archive->Path();
  }
  const bool compress = ShouldCompress(p_, isFolder, source, onProgress_) && v_ != fvOrsolanExample;

  if (p_.IVSizeInBytes > 0) iv_ = RandomBytes(p_.IVSizeInBytes);
  seed_ = RandomBytes(p_.SeedSize);
  hash_ = CreateHash(p_.HashClass);
  cipher_ = CreateFormattedCipher(v_ < fvMv50 ? MV_DEC_LegacyCipherVariant(p_.CipherClass)
                                              : p_.CipherClass);
  cipher_->SetMode(p_.CipherMode);
  cipher_->SetPaddingMode(p_.PaddingMode);
  passwordBytes_ = Morvex4X_PasswordBytes(password_, v_);

  if (compress) {
    zlib.emplace([&] { return Morvex4X_ZlibTempName(out_); });
    zlib->CloseStream();
    ZLib_CompressParallel(source, zlib->Path(), onProgress_);
    source = zlib->Path();
  }

  TMorvexTempFile container([&] { return Morvex4X_OutputTempName(out_); });
  {
    TFileStream data(source, TFileMode::fmOpenRead);
    key_ = Morvex4X_DeriveKey(p_.KDF, p_.HashClass, passwordBytes_, seed_, p_.PBKDF_Iterations,
                              p_.CipherClass->Context().KeySize);
    // The integrity values are computed in the pass that writes the container: the HMAC of
    // sub-formats 4 and 5 over every byte written up to the tag, the digest of sub-formats
    // 1 to 3 over the plaintext as it is read for encryption.
    std::optional<TStreamHMAC> hmac;
    std::optional<TDigestStream> authenticated, hashed;
    TStream* sink = &container.Stream();
    TStream* plaintext = &data;
    if (v_ >= fvMv50) {
      hmac.emplace(p_.HashClass, key_);
      sink = &authenticated.emplace(container.Stream(), hmac->Inner());
    } else if (v_ != fvOrsolanExample) {
      hash_->Init();
      plaintext = &hashed.emplace(data, *hash_);
    }
    TStreamHelper w(*sink);
    WriteHeader(w, isFolder, compress, archiveFormat, name);
    WriteAlgorithms(w);
    WriteEncryptedData(w, *plaintext);
    TStreamHelper tail(container.Stream());
    if (hmac) {
      const TBytes mac = hmac->Finish();
      ReportCompletedStep(onProgress_, "Calc HMAC", authenticated->Digested());
      tail.WriteRawBytes(mac);
    } else if (hashed) {
      hash_->Done();
      ReportCompletedStep(onProgress_, "Calc hash", hashed->Digested());
      tail.WriteRawBytes(IntegrityOfPlaintext(hash_->DigestAsBytes()));
      if (v_ == fvMv41Beta) tail.WriteRawByteString(Base64EncodeMime("MVTERMINUS"));
      if (v_ == fvMv41FinalCancelled) tail.WriteRawBytes(kSubFormat3Terminus);
    }
  }
  container.MoveOnto(out_);
  if (zlib) zlib->Remove();
  if (archive) archive->Remove();
}

// Fields 1 to 7.
void TContainerWriter::WriteHeader(TStreamHelper& w, bool isFolder, bool compressed,
                                   const TGUID& archive, const TNameField& name) {
  if (v_ >= fvMv50) w.WriteRawByteString(Morvex4X_OidLine(v_));
  if (v_ == fvOrsolanExample) return;
  w.WriteByte(
      static_cast<std::uint8_t>((isFolder ? kFlagFolder : 0) | (compressed ? kFlagZLib : 0)));
  if (v_ <= fvMv41FinalCancelled) w.WriteByte(v_);
  if (v_ == fvMv51) w.WriteGuid(archive);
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

// Fields 21 to 24: the data from position 0 of Data, then the cipher's MAC and tag.
void TContainerWriter::WriteEncryptedData(TStreamHelper& w, TStream& data) {
  cipher_->Init(key_, iv_, p_.IVFillByte, cipher_->PaddingMode());
  const std::int64_t size = data.Size();
  if (v_ == fvOrsolanExample) w.WriteLongBE(static_cast<std::uint32_t>(size));
  cipher_->EncodeStream(data, w.Stream(), size, ProgressForTask(onProgress_, "Encode stream"));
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
