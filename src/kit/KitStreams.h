#pragma once
// Streams of known size for the kit commands that process a whole input in chunks, so that
// no input is ever held in memory at once: the input (the --in bytes, standard input itself
// when it is a file, else a copy of it), and the result, kept in a temporary file until it
// is complete so that a failure prints nothing. Temporary files are unnamed where the file
// system allows, and wiped when they end.

#include <memory>

#include "kit/KitArgs.h"
#include "platform/Stream.h"
#include "util/MorvexTempFiles.h"

class TKitInputStream {
 public:
  explicit TKitInputStream(const TKitArgs& args);
  TStream& Stream() { return *stream_; }

 private:
  std::unique_ptr<TMorvexTempFile> copy_;
  std::unique_ptr<TStream> stream_;
};

class TKitResultStream {
 public:
  TKitResultStream();
  TStream& Stream() { return file_.Stream(); }
  // Writes everything written so far as WriteResult does.
  void Print(const TKitArgs& args);

 private:
  TMorvexTempFile file_;
};
