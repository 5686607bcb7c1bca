#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the whole library instrumented, with ASan and
# UBSan) and runs each for a number of seconds. Usage: fuzz.sh [SECONDS] [TARGET...]
# Each target Name starts from its seed corpus fuzz/corpus/<name> (for ContainerReaderFuzz:
# fuzz/corpus/container); new inputs go to build/fuzz/corpus/<name>, findings to
# build/fuzz/findings/<name>. Exits non-zero when a target finds a fault.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
bash "$root/scripts/setup.sh" --fuzz
build=$root/build/fuzz
CXX=clang++ CC=clang cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVEX_FUZZ=ON >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$root"/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build" --target "${targets[@]}" -- -j"$(($(nproc) < 8 ? $(nproc) : 8))"

status=0
for target in "${targets[@]}"; do
  name=$(echo "${target%Fuzz}" | sed 's/Reader$//' | tr '[:upper:]' '[:lower:]')
  corpus=$build/corpus/$name
  findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  echo "== $target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=25 -max_len=4096 \
    -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$name" || status=1
done
exit $status
