#pragma once
// A process that holds a password or a key: no core file may carry them to the disk, and
// no other process of the same user may read its memory (non-dumpable also closes
// /proc/PID/mem and ptrace to others than root).

// Sets PR_SET_DUMPABLE to 0 and the core-size limit to 0; once, at start-up.
void KeepSecretsOutOfCoreDumps();
