#pragma once
// The steps of the file-wiping commands that belong to the front end.

#include "cli/CommandTable.h"

// The warning before a folder is wiped: the folder's absolute path and a 3-second
// countdown, during which Ctrl+C ends the process before anything is deleted.
void ShowFolderCaution(const TCliInvocation& invocation);
