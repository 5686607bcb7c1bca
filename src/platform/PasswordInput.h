#pragma once
// A password that is not given on the command line (where every user of the machine can
// read it in /proc/PID/cmdline): asked for on the terminal, or read from standard input.

#include <string>

// With standard input on a terminal: prompts "Password: " on /dev/tty and reads the answer
// with echo off (echo comes back on every way out, an interruption included); when Confirm,
// asks again with "Repeat password: " and raises "The passwords do not match" when the two
// differ. Otherwise reads one line from standard input, its LF or CR LF removed. Raises
// when the input cannot be read or the password is longer than 128 KiB, the most a single
// command-line argument can hold.
std::string ReadPassword(bool confirm);
