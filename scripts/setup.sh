#!/usr/bin/env bash
# Installs the Debian packages that are missing. Usage: setup.sh [--tests] [--bench] [--fuzz]
set -euo pipefail

packages=(build-essential cmake ninja-build zlib1g-dev pkg-config libarchive-dev libisal-dev)
for arg in "$@"; do
  case "$arg" in
    --tests) packages+=(libgtest-dev libgmock-dev libssl-dev libcrypto++-dev libbotan-2-dev
                        libmhash-dev libcrypto++-utils pkg-config python3 python3-pycryptodome python3-bcrypt
                        e2fsprogs mount util-linux man-db 7zip clang-format git) ;;
    # The peers bench/compare.sh measures against; the test suite needs none of them.
    --bench) packages+=(libbenchmark-dev libssl-dev openssl gnupg age 7zip ccrypt time bc
                        util-linux python3) ;;
    --clang | --fuzz) packages+=(clang) ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 1 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
