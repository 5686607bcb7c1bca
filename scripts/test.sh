#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice: Release, and a
# build with AddressSanitizer + UndefinedBehaviorSanitizer; then fuzzes every reader of
# outside input for a few seconds each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" --tests
jobs=$(nproc)

run_suite() {
  local name=$1
  shift
  echo "== $name build"
  bash "$root/scripts/build.sh" "$root/build/$name" -DMORVEX_TESTS=ON -DMORVEX_WERROR=ON "$@"
  echo "== $name tests"
  (cd "$root/build/$name" && ctest --output-on-failure -j"$jobs")
}

run_suite release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  run_suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEX_SANITIZE=ON
# Every reader of outside input, fuzzed for a short fixed time under the sanitizers (clang).
echo "== fuzz"
bash "$root/scripts/fuzz.sh" 10
