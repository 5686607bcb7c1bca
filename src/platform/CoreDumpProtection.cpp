#include "platform/CoreDumpProtection.h"

#include <sys/prctl.h>
#include <sys/resource.h>

void KeepSecretsOutOfCoreDumps() {
  // Either alone leaves a way: a core pattern that pipes to a helper is fed whatever the
  // size limit, and with fs.suid_dumpable=2 a non-dumpable process still dumps.
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}
