#pragma once
// What a program that reads the old formats adds to the library at start.

// Appends the old formats' ciphers to the cipher registry, after the library's own, so
// identities in containers of every version resolve; later calls do nothing.
void RegisterLegacyCiphers();
