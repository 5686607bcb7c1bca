/*
 * Collects the fixed texts for refused arguments, refused header values, failed checks and
 * progress steps as compile-time constants. Some are finished sentences, others are templates
 * whose %s and %d must be filled in before the text is shown. The number, order and type of those
 * placeholders are a contract with the code that formats them, so a change to a template needs the
 * same change at its uses.
 */
#pragma once
// The texts the container writer and reader raise and report, in one place: callers and
// tests compare against them, so each exists once.

// Refusals of the writer's arguments and of its input.
inline constexpr const char* SOutputNameEmpty = "Output filename must not be empty";
// Takes one string, the path that was looked for.
inline constexpr const char* SFileOrFolderNotFound = "File or folder %s not found";
inline constexpr const char* SEmptyPassword = "An empty password is not allowed";
// The upper bound is the largest count one byte can hold; the seed message below states the same
// range.
inline constexpr const char* SIVSizeImpossible =
    "IV size %d not possible: a container stores 0 to 255 bytes";
inline constexpr const char* SSeedSizeImpossible =
    "Seed size %d not possible: a container stores 0 to 255 bytes";
// Takes two strings, the cipher first and the mode second.
inline constexpr const char* SCipherModeNotStorable =
    "Cipher %s cannot be stored in mode %s in this format version";
inline constexpr const char* SCipherNotStorable =
    "Cipher %s cannot be stored in this format version";
inline constexpr const char* SHashNotStorable = "Hash %s cannot be stored in this format version";
// The adjacent literals are joined by the compiler, so the space before the closing quote is
// needed to keep "external" and "tool" apart.
inline constexpr const char* SFoldersUnsupported =
    "Encryption of folders is not supported. Please pack the file contents using an external "
    "tool.";
// 4 GiB is 4294967296 bytes, the first size an unsigned 32-bit number cannot hold.
inline constexpr const char* SFileTooLargeForFormat0 =
    "Files of 4 GiB or more cannot be stored in format version 0";
inline constexpr const char* SFileNameTooLong = "Filename too long";

// Values the header fields refuse.
inline constexpr const char* SUnsupportedFormat =
    "Unsupported file format version. Please try downloading the latest version of Morvex";
inline constexpr const char* SInvalidFileName = "Invalid file name";
inline constexpr const char* SInvalidCipherMode = "Invalid cipher mode";
inline constexpr const char* SInvalidPaddingMode = "Invalid padding mode";
inline constexpr const char* SInvalidKdfVersion = "Invalid KDF version";
inline constexpr const char* SInvalidIterations = "PBKDF Iterations must be >0";

// The reader's verdicts.
inline constexpr const char* SHMACMismatch =
    "HMAC mismatch. The password is probably wrong or the file is corrupt.";
inline constexpr const char* SCalcMACMismatch = "DEC CalcMAC mismatch";
inline constexpr const char* SGCMTagMismatch = "GCM Auth Tag mismatch";
inline constexpr const char* SHashMismatch = "Hash mismatch. Password wrong or file corrupt.";
inline constexpr const char* STerminusWrong = "File terminus wrong";
// Takes the size found. The range matches the one Morvex4X_ValidateParameterBlock accepts for GCM.
inline constexpr const char* SInvalidGCMTagSize =
    "Invalid GCM Auth Tag size %d (allowed are 4 to 16 bytes)";
// Takes the container's count first and the limit second. The variable name in the text must stay
// the one Morvex4X_MaxIterations reads, or the advice leads nowhere.
inline constexpr const char* SIterationsAboveLimit =
    "PBKDF2 iteration count %d is above the limit of %d (set MORVEX_MAX_ITERATIONS to allow it)";
inline constexpr const char* SFileTooShort = "The file is damaged: too short for its own fields";

// The steps progress is reported under.
inline constexpr const char* STaskEncode = "Encode stream";
inline constexpr const char* STaskDecode = "Decode stream";
inline constexpr const char* STaskCalcHMAC = "Calc HMAC";
inline constexpr const char* STaskCalcHash = "Calc hash";
inline constexpr const char* STaskVerifyHMAC = "Verify HMAC";
inline constexpr const char* STaskVerifyHash = "Verify hash";
