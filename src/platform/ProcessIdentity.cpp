/*
 * Asks the system on each call, so a forked child gets its own number.
 */
#include "platform/ProcessIdentity.h"

#include <unistd.h>

std::int64_t CurrentProcessId() { return ::getpid(); }
