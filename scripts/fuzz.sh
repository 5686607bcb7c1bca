#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for a fixed time on a copy of its seed corpus, so the committed
# seeds stay as they are. Fails on the first crash, leak, sanitizer report or timeout; the
# input that caused it is kept in build/fuzz/artifacts/.
# Usage: fuzz.sh [SECONDS per target, default 30] [TARGET...]   (JOBS=n limits the build,
# SEED=n picks the random seed: 1 by default, so a short run finds the same things each time;
# SEED=0 lets libFuzzer choose)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift $(($# > 0 ? 1 : 0))
bash "$root/scripts/setup.sh" --fuzz

dir=$root/build/fuzz
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEX_FUZZ=ON -DMORVEX_WERROR=ON >/dev/null
cmake --build "$dir" --target morvex_fuzz -- -j"${JOBS:-$(nproc)}"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$root"/fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# The working copies and the command-line target's scratch folders churn through many
# small files: keep them in memory where the machine offers it.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
artifacts=$dir/artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  echo "== fuzz $target (${seconds}s)"
  mkdir -p "$work/$target"
  if [ -d "$root/fuzz/corpus/$target" ]; then cp -R "$root/fuzz/corpus/$target/." "$work/$target/"; fi
  # A target that runs external work (the command line) changes into its own scratch folder.
  (cd "$work" && "$dir/fuzz/$target" -max_total_time="$seconds" -seed="${SEED:-1}" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$work/$target" 2>"$work/$target.log") || {
    tail -n 60 "$work/$target.log"
    echo "fuzz.sh: $target failed; the input is in $artifacts" >&2
    exit 1
  }
  grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$target.log" || tail -n 3 "$work/$target.log"
done
