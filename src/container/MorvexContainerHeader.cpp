#include "container/MorvexContainerHeader.h"

#include <algorithm>

#include "container/MorvexIdentity.h"
#include "container/MorvexMessages.h"
#include "container/MorvexStreamHelper.h"
#include "dec/cipher/algorithms/Rijndael.h"
#include "dec/hash/algorithms/HashSHA512.h"
#include "platform/Base64.h"
#include "platform/Exceptions.h"
#include "platform/TextEncoding.h"

namespace {

constexpr std::int32_t kMv40SeedSize = 16;
constexpr std::uint8_t kNameEnd = '?';
// No file system holds a name this long: a longer name (or a stream without the name's
// end) is damage, and it must not be read into memory whole.
constexpr std::size_t kMaxNameTextLength = 65536;
constexpr std::uint8_t kKnownFlags = 0x03;

[[noreturn]] void Refuse(const char* message) { throw Exception(message); }

bool StartsWith(TStream& in, const std::string& line) {
  if (in.Size() < static_cast<std::int64_t>(line.size()) + 1) return false;
  std::string start(line.size(), '\0');
  in.SetPosition(0);
  in.ReadBuffer(start.data(), static_cast<std::int64_t>(start.size()));
  return start == line;
}

// Sets Version and Flags when the stream is one of the sub-formats; false otherwise.
bool Recognise(TStream& in, TContainerHeader& h) {
  TStreamHelper fields(in);
  for (TMv4FormatVersion v : {fvMv50, fvMv51}) {
    if (StartsWith(in, Morvex4X_OidLine(v))) {
      h.Version = v;
      h.Flags = fields.ReadByte();
      return true;
    }
    in.SetPosition(0);
  }
  if (in.Size() >= 4) {
    const std::uint32_t identity = fields.ReadLongBE();
    if (TDECCipherClass cls =
            MV_DEC_CipherById(FormatIdentityBase[fvOrsolanExample], identity, true, true)) {
      h.Version = fvOrsolanExample;
      h.Flags = 0;
      h.CipherClass = cls;
      return true;
    }
    in.SetPosition(0);
  }
  if (in.Size() >= 2) {
    h.Flags = fields.ReadByte();
    const std::uint8_t version = fields.ReadByte();
    if (version >= fvMv40 && version <= fvMv41FinalCancelled) {
      h.Version = static_cast<TMv4FormatVersion>(version);
      return true;
    }
  }
  return false;
}

// The text before the "?" that ends a name of sub-formats 1 and 2, each byte taken from
// the 8-bit code page. After the first byte, control bytes are refused; the Base64 lines
// of sub-format 2 are separated by CR LF, which therefore belong to the text.
std::string ReadNameText(TStream& in, bool lineBreaksAllowed) {
  std::string text;
  std::uint8_t chunk[256];
  for (;;) {
    const std::int64_t got = in.Read(chunk, sizeof chunk);
    if (got <= 0) throw EReadError("Stream read error");
    const std::uint8_t* end = std::find(chunk, chunk + got, kNameEnd);
    for (const std::uint8_t* b = chunk; b != end; ++b) {
      const bool lineBreak = *b == '\r' || *b == '\n';
      if (!text.empty() && *b < 0x20 && !(lineBreaksAllowed && lineBreak)) Refuse(SInvalidFileName);
      text.push_back(static_cast<char>(*b));
    }
    if (end != chunk + got) {
      in.Seek(end + 1 - (chunk + got), TSeekOrigin::soCurrent);
      return Windows1252ToUtf8(text);
    }
    if (text.size() > kMaxNameTextLength) Refuse(SInvalidFileName);
  }
}

void ReadName(TStream& in, TContainerHeader& h) {
  TStreamHelper fields(in);
  switch (h.Version) {
    case fvOrsolanExample:
      break;
    case fvMv40:
      h.Name = ReadNameText(in, false);
      break;
    case fvMv41Beta:
      h.Name = Base64Decode(ReadNameText(in, true));
      break;
    case fvMv41FinalCancelled: {
      h.NameWithUserKey = fields.ReadByte() == 1;
      const std::uint32_t length = fields.ReadLongBE();
      if (length > kMaxNameTextLength) Refuse(SInvalidFileName);
      h.EncryptedName = fields.ReadRawBytes(length);
      break;
    }
    case fvMv50:
    case fvMv51:
      h.Name = fields.ReadRawByteString(fields.ReadByte());
      break;
  }
}

void CreateCipher(TStream& in, TContainerHeader& h) {
  TStreamHelper fields(in);
  const bool legacy = h.Version < fvMv50;
  if (h.Version == fvMv40) {
    h.CipherClass = &TCipher_AES::ClassDesc;
  } else if (h.Version != fvOrsolanExample) {
    h.CipherClass = MV_DEC_CipherById(h.IdentityBase, fields.ReadLongBE(), legacy, false);
  }
  if (legacy) h.CipherClass = MV_DEC_LegacyCipherVariant(h.CipherClass);
  h.Cipher = CreateFormattedCipher(h.CipherClass);
  if (h.Version == fvMv40) {
    h.Cipher->SetMode(cmCTSx);
    return;
  }
  const std::uint8_t mode = fields.ReadByte();
  if (mode > cmGCM) Refuse(SInvalidCipherMode);
  h.Cipher->SetMode(static_cast<TCipherMode>(mode));
}

void CreateHash(TStream& in, TContainerHeader& h) {
  h.HashClass = h.Version == fvMv40
                    ? &THash_SHA512::ClassDesc
                    : MV_DEC_HashById(h.IdentityBase, TStreamHelper(in).ReadLongBE(),
                                      h.Version < fvMv50, false);
  // A hash without a fixed digest, or a password hash, would reach the key derivation before
  // the final validation could refuse it; the validation's own rules refuse it now.
  TMV4Parameters withThisHash = Morvex4X_GetDefaultParameters(fvMv51);
  withThisHash.HashClass = h.HashClass;
  Morvex4X_ValidateParameterBlock(withThisHash);
  std::unique_ptr<TDECHash> hash = ::CreateHash(h.HashClass);
  auto* extended = dynamic_cast<TDECHashExtended*>(hash.get());
  Assert(extended != nullptr, "Hash class cannot read streams");
  hash.release();
  h.Hash.reset(extended);
}

// Sub-format 1: 8-bit text ended by "?". A "?" or control byte inside the name would end
// or break it early for the reader and shift every later field, so they become "_".
RawByteString NameText(const std::string& name) {
  RawByteString text = Utf8ToWindows1252(name);
  for (char& c : text)
    if (c == static_cast<char>(kNameEnd) || static_cast<std::uint8_t>(c) < 0x20) c = '_';
  return text;
}

void WriteName(TStreamHelper& fields, const TContainerHeader& h) {
  switch (h.Version) {
    case fvOrsolanExample:
      break;
    case fvMv40:
      fields.WriteRawByteString(NameText(h.Name));
      fields.WriteByte(kNameEnd);
      break;
    case fvMv41Beta:
      fields.WriteRawByteString(Base64EncodeMime(h.Name));
      fields.WriteByte(kNameEnd);
      break;
    case fvMv41FinalCancelled:
      fields.WriteByte(h.NameWithUserKey ? 1 : 0);
      fields.WriteLongBE(static_cast<std::uint32_t>(h.EncryptedName.size()));
      fields.WriteRawBytes(h.EncryptedName);
      break;
    case fvMv50:
    case fvMv51:
      fields.WriteByte(static_cast<std::uint8_t>(h.Name.size()));
      fields.WriteRawByteString(h.Name);
      break;
  }
}

std::uint32_t IdentityOf(const TContainerHeader& h, const char* className) {
  return static_cast<std::uint32_t>(MV_DEC_Identity(h.IdentityBase, className, h.Version < fvMv50));
}

}  // namespace

void ReadContainerStart(TStream& in, TContainerHeader& h) {
  if (!Recognise(in, h) || (h.Version == fvOrsolanExample && h.IsFolder()) ||
      (h.Version <= fvMv40 && h.IsZLib()) || (h.Flags & ~kKnownFlags) != 0)
    Refuse(SUnsupportedFormat);
  if (h.Version == fvMv51)
    h.ArchiveFormat = TStreamHelper(in).ReadGuid();
  else if (h.IsFolder())
    h.ArchiveFormat = h.Version == fvMv50 ? ArchiveFormat7z() : ArchiveFormatZip();
}

void ReadContainerFields(TStream& in, TContainerHeader& h) {
  TStreamHelper fields(in);
  const bool individual = h.Version >= fvMv50;
  ReadName(in, h);
  if (individual) {
    h.OrigSize = fields.ReadInt64();
    h.OrigTime = fields.ReadInt64();
  }
  h.IdentityBase = h.Version == fvMv41Beta || h.Version == fvMv41FinalCancelled
                       ? static_cast<std::int64_t>(fields.ReadLongBE())
                       : FormatIdentityBase[h.Version];
  CreateCipher(in, h);
  CreateHash(in, h);

  if (individual) {
    h.IV = fields.ReadRawBytes(fields.ReadByte());
    h.IVFiller = fields.ReadByte();
    const std::uint8_t padding = fields.ReadByte();
    if (padding > pmISO7816) Refuse(SInvalidPaddingMode);
    h.Cipher->SetPaddingMode(static_cast<TPaddingMode>(padding));
  }
  h.Seed = fields.ReadRawBytes(h.Version == fvMv40 ? kMv40SeedSize : fields.ReadByte());

  if (individual) {
    const std::uint8_t kdf = fields.ReadByte();
    h.KDF = kdf > kvPbkdf2 ? kvUnknown : static_cast<TKdfVersion>(kdf);
  }
  if (h.KDF == kvUnknown) Refuse(SInvalidKdfVersion);
  if (h.KDF == kvPbkdf2) {
    h.Iterations = fields.ReadInt32();
    // A count below one derives a key that does not depend on the password.
    if (h.Iterations < 1) Refuse(SInvalidIterations);
  }
}

void WriteContainerHeader(TStream& out, const TContainerHeader& h) {
  TStreamHelper fields(out);
  const bool individual = h.Version >= fvMv50;
  if (individual) fields.WriteRawByteString(Morvex4X_OidLine(h.Version));
  if (h.Version != fvOrsolanExample) {
    fields.WriteByte(h.Flags);
    if (!individual) fields.WriteByte(h.Version);
  }
  if (h.Version == fvMv51) fields.WriteGuid(h.ArchiveFormat);
  WriteName(fields, h);
  if (individual) {
    fields.WriteInt64(h.OrigSize);
    fields.WriteInt64(h.OrigTime);
  }
  if (h.Version == fvMv41Beta || h.Version == fvMv41FinalCancelled)
    fields.WriteLongBE(static_cast<std::uint32_t>(h.IdentityBase));
  if (h.Version != fvMv40) {
    fields.WriteLongBE(IdentityOf(h, h.CipherClass->Name));
    fields.WriteByte(h.Cipher->Mode());
    fields.WriteLongBE(IdentityOf(h, h.HashClass->Name));
  }

  if (individual) {
    fields.WriteByte(static_cast<std::uint8_t>(h.IV.size()));
    fields.WriteRawBytes(h.IV);
    fields.WriteByte(h.IVFiller);
    fields.WriteByte(h.Cipher->PaddingMode());
  }
  if (h.Version != fvMv40) fields.WriteByte(static_cast<std::uint8_t>(h.Seed.size()));
  fields.WriteRawBytes(h.Seed);

  if (individual) {
    fields.WriteByte(h.KDF);
    if (h.KDF == kvPbkdf2) fields.WriteInt32(h.Iterations);
  }
}
