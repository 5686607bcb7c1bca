#!/usr/bin/env bash
# A round trip on a sample of its own, made in a temporary folder far from the repository:
# encrypts it, shows what the container says of itself, decrypts it and compares.
# Usage: demo.sh [MORVEX]   (without MORVEX: installs what is missing and builds Release first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
morvex=${1:-}
if [ -z "$morvex" ]; then
  bash "$root/scripts/setup.sh"
  bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release >&2
  morvex=$root/build/release/src/morvex
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'Meet me at the old mill at noon.\n' > secret.txt
echo "\$ morvex MV50_EnCrypt+ secret.txt secret.txt.mv5 'my password'"
"$morvex" MV50_EnCrypt+ secret.txt secret.txt.mv5 'my password'
echo "\$ morvex MV50_FileInfo secret.txt.mv5"
"$morvex" MV50_FileInfo secret.txt.mv5
echo "\$ morvex MV50_DeCrypt secret.txt.mv5 decrypted.txt 'my password'"
"$morvex" MV50_DeCrypt secret.txt.mv5 decrypted.txt 'my password'
cmp secret.txt decrypted.txt
echo "decrypted.txt equals secret.txt"
