#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite three times: Release and a
# build with AddressSanitizer + UndefinedBehaviorSanitizer with g++, then Release with
# clang++; then fuzzes every reader of outside input for a few seconds each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" --tests --clang
jobs=$(nproc)

run_suite() {
  local name=$1
  shift
  echo "== $name build"
  bash "$root/scripts/build.sh" "$root/build/$name" -DMORVEX_TESTS=ON -DMORVEX_WERROR=ON "$@"
  echo "== $name tests"
  (cd "$root/build/$name" && ctest --output-on-failure -j"$jobs")
}

# The tree is kept in the one layout of .clang-format; a file that drifts fails at once.
echo "== format"
(cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

run_suite release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  run_suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEX_SANITIZE=ON
# The second compiler's warnings and optimiser see faults the first lets through.
run_suite clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++
# Every reader of outside input, fuzzed for a short fixed time under the sanitizers (clang).
echo "== fuzz"
bash "$root/scripts/fuzz.sh" 10
