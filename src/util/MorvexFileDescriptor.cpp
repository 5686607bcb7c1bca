/*
 * Turns the current errno into an exception, so call it straight after the failure.
 */
#include "util/MorvexFileDescriptor.h"

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

void RaiseSystemError(const char* action, const std::string& name) {
  throw EFOpenError(FormatText("Cannot %s %s. %s", action, name.c_str(), std::strerror(errno)));
}
