#!/usr/bin/env bash
# Installs what is missing, builds Release and runs morvex with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release >&2
exec "$root/build/release/src/morvex" "$@"
