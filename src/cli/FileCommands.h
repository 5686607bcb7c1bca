#pragma once
// The steps of the file-wiping commands that belong to the front end.

#include "cli/CommandTable.h"

// The warning before a folder is wiped: the folder's absolute path and a 3-second
// countdown, during which Ctrl+C ends the process before anything is deleted.
void ShowFolderCaution(const TCliInvocation& invocation);

// SecureDeleteFile / SecureDeleteFolder of argument 2 with console text output. A wipe
// that did not complete ends in "File %s was not deleted completely" (or Directory).
void DeleteFileCommand(const TCliInvocation& invocation);
void DeleteFolderCommand(const TCliInvocation& invocation);
