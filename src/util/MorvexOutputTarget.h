#pragma once
// The checks an operation runs on its output name before it does any work, so that a
// target it could never write is reported at once and under the name the user gave, not
// after the whole work under the name of a temporary file.

#include <string>

// The file a write to GivenName reaches (a link to a file stands for that file). Raises
// EFCreateError "Cannot create file "<GivenName>". <reason>" when it is a folder or a file
// without write permission, or when its folder is missing or closed to writing.
std::string WritableOutputFile(const std::string& givenName);
// Only the folder part of that check, for an output that is made a folder of its own.
void CheckOutputFolderWritable(const std::string& givenName);
