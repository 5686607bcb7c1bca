#pragma once
// Instruction-set extensions that the hardware fast paths need. Each query answers
// whether this CPU has the extension and the user has not asked for the portable paths:
// the environment variable MORVEX_PORTABLE=1 makes every query answer false, so the
// tests can cover the portable code on any machine. The environment is read at every
// query; callers query once per key set-up, never per block.

// AES-NI together with the SSSE3/SSE4.1 shuffles its users need.
bool CpuHasAesNi();
// PCLMULQDQ together with SSSE3/SSE4.1.
bool CpuHasPclmul();
// The SHA extensions (SHA-1 and SHA-256 rounds) together with SSSE3/SSE4.1.
bool CpuHasShaNi();
// True when MORVEX_PORTABLE is "1".
bool PortablePathsForced();
