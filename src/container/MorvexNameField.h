#pragma once
// The file name a container keeps of its input: the name without its folder, exposed or
// hidden as the parameter block asks; sub-format 3 always keeps it, encrypted with the
// user's key or with the key of the fixed name password.

#include <string>

#include "container/MorvexContainerHeader.h"
#include "container/MorvexParameters.h"
#include "dec/core/DECTypes.h"

// The UTF-8 name the header stores for InFile: empty when it is hidden. Raises "Filename
// too long" for an exposed name that the length byte of sub-formats 4 and 5 cannot count.
std::string Morvex4X_StoredName(const std::string& inFile, const TMV4Parameters& params);

// Sub-format 3: Header's Name as UTF-16LE, encrypted by Header's cipher (mode and padding
// set) with its IV and filler. The key is UserKey when NameWithUserKey, else the key of
// the fixed name password, derived as Header states and as long as UserKey.
TBytes Morvex4X_EncryptName(const TContainerHeader& header, const TSecretBytes& userKey);
