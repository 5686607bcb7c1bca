/*
 * Supplies a complete parameter block for each sub-format and checks a block against the rules of
 * the sub-format it names. The checks run from rules tied to a version, through the links between
 * mode, tag, derivation and iterations, to the demands on the hash and cipher classes. The first
 * broken rule throws, so the order decides which message a caller sees when several are broken.
 * Nothing is corrected or filled in during the check.
 */
#include "container/MorvexParameters.h"

#include "dec/cipher/algorithms/Rijndael.h"
#include "dec/hash/algorithms/HashSHA1.h"
#include "dec/hash/algorithms/HashSHA3.h"
#include "dec/hash/algorithms/HashSHA512.h"
#include "platform/Exceptions.h"

namespace {

// Reads through the class pointer, so the caller must have ruled out null.
bool IsLegacyXorCipher(TDECCipherClass cls) { return cls->LegacyXorSequence; }

[[noreturn]] void Refuse(const char* message) { throw Exception(message); }

}  // namespace

TGUID ArchiveFormatZip() { return StringToGUID("{23170F69-40C1-278A-1000-000110010000}"); }
TGUID ArchiveFormat7z() { return StringToGUID("{23170F69-40C1-278A-1000-000110070000}"); }

TMV4Parameters Morvex4X_GetDefaultParameters(TMv4FormatVersion version) {
  // True for sub-formats 4 and 5, the ones in which IV, filler, derivation and padding may be
  // chosen freely.
  const bool individual = version >= fvMv50;
  TMV4Parameters p;
  p.Mv4FormatVersion = version;
  // Sub-formats 0 and 1 get No, 2 and 3 get Yes, 4 and 5 get Auto.
  p.ShouldBeZLibCompressed = version <= fvMv40 ? TYesNoAuto::No
                             : individual      ? TYesNoAuto::Auto
                                               : TYesNoAuto::Yes;
  p.KDF = kvKdfx;
  // Must stay 0 while the derivation is not PBKDF2, or the block would fail its own validation.
  p.PBKDF_Iterations = 0;
  p.IVSizeInBytes = individual ? 16 : 0;
  p.IVFillByte = 0xFF;
  // The 16 bytes for sub-format 1 are the only seed size its validation accepts.
  p.SeedSize = version <= fvMv40 ? 16 : 32;
  p.HashClass = version == fvOrsolanExample ? &THash_SHA1::ClassDesc
                : individual                ? &THash_SHA3_512::ClassDesc
                                            : &THash_SHA512::ClassDesc;
  p.CipherClass = &TCipher_AES::ClassDesc;
  p.CipherMode = cmCTSx;
  p.PaddingMode = pmNone;
  // Zero belongs to every mode other than GCM; choosing GCM later means setting a tag size of 4 to
  // 16 as well.
  p.GCMAuthTagSizeInBytes = 0;
  p.SevenZipAlgo = version == fvOrsolanExample ? NoArchiveFormat
                   : individual                ? ArchiveFormat7z()
                                               : ArchiveFormatZip();
  // Each default is a policy its sub-format accepts: hiding needs sub-format 4 or 5, and
  // encryption with the user's key needs sub-format 3.
  p.ContainFileOrigName = individual                        ? fpHide
                          : version == fvMv41FinalCancelled ? fpEncryptWithUserKey
                                                            : fpExpose;
  p.ContainFileOrigSize = false;
  p.ContainFileOrigDate = false;
  return p;
}

void Morvex4X_ValidateParameterBlock(const TMV4Parameters& p) {
  const TMv4FormatVersion v = p.Mv4FormatVersion;
  const bool gcm = p.CipherMode == cmGCM;
  const TGUID& archive = p.SevenZipAlgo;

  // Sub-format 1 fixes its algorithms completely, so each choice is compared with the one accepted
  // value. Classes are compared by the address of their descriptor, which is why Rijndael and AES
  // are both listed.
  if (v == fvMv40) {
    if (p.HashClass != &THash_SHA512::ClassDesc) Refuse("Hash not accepted in MV40 version");
    if (p.CipherClass != &TCipher_Rijndael::ClassDesc && p.CipherClass != &TCipher_AES::ClassDesc)
      Refuse("Cipher not accepted in MV40 version");
    if (p.KDF != kvKdfx) Refuse("KDF version not accepted in MV40 version");
    if (p.SeedSize != 16) Refuse("Seed size not accepted in MV40 version");
    if (p.CipherMode != cmCTSx) Refuse("CiperMode not accepted in MV40 version");
  }
  if (v <= fvMv40 && p.ShouldBeZLibCompressed != TYesNoAuto::No)
    Refuse("ZLib requires MV41beta+ version");
  // Covers sub-formats 0 to 3, where the filler must be 0xFF and no IV bytes may be asked for.
  if (v <= fvMv41FinalCancelled) {
    if (p.IVFillByte != 0xFF) Refuse("Indiv IvFillByte only accepted format version 4+");
    if (p.IVSizeInBytes != 0) Refuse("Indiv IV only accepted format version 4+");
    if (p.KDF != kvKdfx) Refuse("Indiv KDF only accepted format version 4+");
    // The old layouts store no padding byte, so a reader could not undo one.
    if (p.PaddingMode != pmNone) Refuse("Indiv padding only accepted format version 4+");
    // Nor do they store a tag length or the tag.
    if (gcm) Refuse("GCM only accepted format version 4+");
  }
  // These four checks tie tag size and mode together: without GCM only 0 passes, with GCM only 4
  // to 16. Zero has its own message, so the "too small" one is left for 1 to 3.
  if (!gcm && p.GCMAuthTagSizeInBytes != 0) Refuse("GCM Auth Tag only allowed for cipher mode GCM");
  if (gcm && p.GCMAuthTagSizeInBytes == 0) Refuse("GCM Auth Tag required for cipher mode GCM");
  if (gcm && p.GCMAuthTagSizeInBytes <= 3)
    Refuse("GCM Auth Tag too small (choose at least 32 bits = 4 bytes)");
  if (gcm && p.GCMAuthTagSizeInBytes >= 17)
    Refuse("GCM Auth Tag too large (max 128 bits = 16 bytes)");
  // A count without PBKDF2 is refused rather than ignored, and PBKDF2 without a count is refused
  // too.
  if (p.KDF != kvPbkdf2 && p.PBKDF_Iterations != 0) Refuse("PBKDF Iterations must be =0");
  if (p.KDF == kvPbkdf2 && p.PBKDF_Iterations == 0) Refuse("PBKDF Iterations must be >0");
  if (v != fvMv41FinalCancelled && p.ContainFileOrigName == fpEncryptWithUserKey)
    Refuse("Encrypted Filename only accepted in MV41Final version");
  // In sub-formats 0 to 3 the name can't be hidden, and neither the original size nor the date can
  // be requested.
  if (v <= fvMv41FinalCancelled) {
    if (p.ContainFileOrigName == fpHide)
      Refuse("Orig File Name can only be hidden in format version 4");
    if (p.ContainFileOrigSize) Refuse("Orig FileSize only available in format version 4");
    if (p.ContainFileOrigDate) Refuse("Orig FileDate only available in format version 4");
  }
  // The archive rules depend on the version: 0 allows no format, 1 to 3 none or ZIP, 4 none or 7z,
  // and 5 none or whatever SevenZip_IsKnownAlgo accepts.
  if (v == fvOrsolanExample && archive != NoArchiveFormat)
    Refuse("For this format version, the 7z compression algorithm must be NULL");
  if (v >= fvMv40 && v <= fvMv41FinalCancelled && archive != NoArchiveFormat &&
      archive != ArchiveFormatZip())
    Refuse("For this format version, the 7z compression algorithm must be ZIP");
  if (v == fvMv50 && archive != NoArchiveFormat && archive != ArchiveFormat7z())
    Refuse("For this format version, the 7z compression algorithm must be 7ZIP");
  if (v >= fvMv51 && archive != NoArchiveFormat && !SevenZip_IsKnownAlgo(archive))
    Refuse("The 7z compression algorithm is either unknown or packing is not implemented");

  // Classes that cannot serve a container at all.
  if (p.HashClass == nullptr) Refuse("Hash not accepted: no hash class given");
  // The null check above must come first, because this and the next test look into the class.
  if (HashDigestSize(p.HashClass) == 0) Refuse("Hash not accepted: it has no fixed digest size");
  if (HashIsPasswordHash(p.HashClass))
    Refuse("Hash not accepted: password hashes cannot derive keys");
  if (p.CipherClass == nullptr) Refuse("Cipher not accepted: no cipher class given");
  // Runs after the null check on the cipher class, as IsLegacyXorCipher dereferences it.
  if (IsLegacyXorCipher(p.CipherClass))
    Refuse("Cipher not accepted: legacy ciphers are only used by the legacy formats");
}
