/*
 * Writes the script to a temporary file, runs the interpreter on it through a pipe and gathers its
 * standard output until the end.
 */
#include "support/PythonOracle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string RunPython(const std::string& script) {
  char path[] = "/tmp/morvex_oracle_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("cannot create a script file");
  // After a short write the script is not run; status stays -1 and leads to the same exception as
  // a failing script.
  const bool written =
      write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
  close(fd);
  std::string output;
  int status = -1;
  if (written) {
    if (FILE* pipe = popen((std::string("/usr/bin/python3 ") + path).c_str(), "r")) {
      char chunk[4096];
      for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
      status = pclose(pipe);
    }
  }
  // Removed before the status check, so the file goes on failure too.
  unlink(path);
  if (status != 0) throw std::runtime_error("python script failed:\n" + script);
  return output;
}
