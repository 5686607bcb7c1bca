#pragma once
// A secret given on the command line is readable by every user in /proc/PID/cmdline for as
// long as the process runs. Overwriting it in the process's own argument memory, once it has
// been copied, leaves it visible only while the process starts (the way database clients
// do).

// Overwrites Argument, one of main's argv strings, with zero bytes.
void ConcealArgument(char* argument);
