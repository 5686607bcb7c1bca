#pragma once
// A shared library opened at run time by its soname, so the tools start without it and go
// on without it where it is missing. It is opened with RTLD_LOCAL: its symbols stay its own.

#include <string>

class TSharedLibrary {
 public:
  // IsOpen() tells whether the library could be opened.
  explicit TSharedLibrary(const char* soname);
  // Closes the library, unless Keep was called.
  ~TSharedLibrary();
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }
  // Points Function at the library's symbol of that name; false when it has none.
  template <typename TFunction>
  bool Find(const char* name, TFunction& function) const {
    function = reinterpret_cast<TFunction>(Symbol(name));
    return function != nullptr;
  }
  // Leaves the library loaded for the life of the process.
  void Keep() { handle_ = nullptr; }

  // Why the last opening or look-up failed.
  static std::string LastError();

 private:
  void* Symbol(const char* name) const;

  void* handle_;
};
