#pragma once
// The writer of 4.x/5.x containers, sub-formats 0 to 5.

#include <string>

#include "container/MorvexParameters.h"
#include "util/MorvexProgress.h"

// Encrypts InFile (a file, or a folder packed into an archive) into the container OutFile.
// The container is written to a temporary file beside OutFile and renamed onto it only when
// complete: on failure OutFile is as it was, and InFile may equal OutFile. The data passes
// through in chunks; digests and HMACs are computed in the same pass that writes them.
// Raises on failure with the message of the broken rule or failing step.
void Morvex4X_EncodeFile(const std::string& inFile, const std::string& outFile,
                         const std::string& password, const TMV4Parameters& params,
                         const TMvProgressEvent& onProgress = {});
