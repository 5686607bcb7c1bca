/*
 * Wording shared by the command table, the dispatcher and the command handlers. Texts with a
 * placeholder go through FormatText before printing, so changing one means checking the argument
 * types where it is used.
 */
#pragma once
// The fixed texts of the front end; "%s" and "%d" are filled printf-style.

inline constexpr const char* SInfoLegacyEncrypt =
    "WARNING: Encrypting files with this legacy algorithm is EXTREMELY insecure!";
// The decrypt rows of the 1.0 to 3.2 formats carry this text, and RunCommand prints it only when
// the operation returned without an exception.
inline constexpr const char* SInfoLegacyDecrypt =
    "Please CHECK if the output file is what you expect. (With this legacy file format version, "
    "there is no possibility for Morvex to check if algorithm or password was okay.)";
inline constexpr const char* SError_S = "ERROR: %s";
inline constexpr const char* SPressAnyKey = "Press any key to exit ...";
inline constexpr const char* SCautionDeleteFolder =
    "Caution! You are about to delete this folder and all of its contents:";
inline constexpr const char* SCautionDeleteFolderCountdown_D =
    "Press Ctrl+C to cancel or wait to continue ... %d seconds";
// This text and the next take a "%s" although their names lack the _S suffix.
inline constexpr const char* SFileNotFound = "File %s not found";
inline constexpr const char* SDirNotFound = "Directory %s not found";
inline constexpr const char* SFileNotDeletedCompletely_S = "File %s was not deleted completely";
inline constexpr const char* SDirectoryNotDeletedCompletely_S =
    "Directory %s was not deleted completely";
inline constexpr const char* SInfoFolderArchiveKept_S =
    "The folder could not be unpacked; its archive was saved as %s";
