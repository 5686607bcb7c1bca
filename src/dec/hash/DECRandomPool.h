#pragma once
// The generator behind RandomBuffer and RandomSeed: a 128-byte pool hashed with SHA-256 for
// every output byte, seeded from the clocks and the operating system when first used.

// Installs the pool in both random hooks and reseeds it from the clock; every program calls
// it before it draws a byte.
void InstallRandomPool();
