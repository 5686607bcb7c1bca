#pragma once
// The reader of the 4.x/5.x container: recognises the sub-format, parses the header,
// derives the key, checks every integrity value the sub-format carries (in sub-formats 4
// and 5 the HMAC over the whole container, computed while the data is decrypted and judged
// before any other check), decrypts, undoes compression and folder packing, and returns
// what it learned.
//
// The result is written to a temporary file beside the output and renamed onto it only
// when every check has passed; on any failure the temporary files are wiped and removed and
// a file that existed under the output name stays exactly as it was. Input and output may
// be the same file.

#include <string>

#include "container/MorvexMessages.h"
#include "container/MorvexParameters.h"
#include "platform/Stream.h"
#include "util/MorvexProgress.h"

// The reader. An empty OutFile reads the header only (no password needed, nothing
// decrypted, nothing created). OutFile changes only when a folder could not be unpacked: it
// then names the archive that was kept instead.
TMV4FileInfo _Morvex4X_DecodeFile(const std::string& inFile, std::string& outFile,
                                  const std::string& password, const TMvProgressEvent& onProgress);
// The decryption: raises "Output filename must not be empty" for an empty OutFile.
TMV4FileInfo Morvex4X_DecodeFile(const std::string& inFile, std::string& outFile,
                                 const std::string& password, const TMvProgressEvent& onProgress);
// The header only.
TMV4FileInfo Morvex4X_DecodeFile(const std::string& inFile, const std::string& password,
                                 const TMvProgressEvent& onProgress);

// The reader over an open input stream (positioned anywhere; the container is all of it).
TMV4FileInfo Morvex4X_DecodeStream(TStream& in, std::string& outFile, const std::string& password,
                                   const TMvProgressEvent& onProgress);
