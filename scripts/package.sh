#!/usr/bin/env bash
# Installs what is missing, builds Release into build/release and makes the Debian package
# there (morvex_VERSION_ARCH.deb); prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release >&2
cd "$root/build/release"
cpack -G DEB >&2
ls "$root"/build/release/morvex_*.deb
