/*
 * Owns a dlopen handle and closes it on destruction; a null handle means there is nothing to
 * close.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

TSharedLibrary::TSharedLibrary(const char* soname)
    : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

TSharedLibrary::~TSharedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* TSharedLibrary::Symbol(const char* name) const { return ::dlsym(handle_, name); }

// dlerror clears its message when read, so a second call in a row returns "".
std::string TSharedLibrary::LastError() {
  const char* text = ::dlerror();
  return text != nullptr ? text : "";
}
