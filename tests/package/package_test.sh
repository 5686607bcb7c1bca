#!/usr/bin/env bash
# The Debian package of a build: made by CPack into a scratch folder, unpacked there with
# dpkg-deb -x (nothing is installed on the machine), and checked from the unpacked tree:
# its version is the project's, it depends on the run-time libraries by name, morvex runs
# (help listing and a round trip), the manual pages render and name every command word,
# and bash completion offers the command words.
# Usage: package_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package_test: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(echo "$scratch"/out/morvex_*.deb)
[ -f "$deb" ] || fail "no package in $scratch/out"

version=$(sed -n 's/.*MorvexVersionText = "\(.*\)";/\1/p' "$build/generated/util/MorvexBuildVersion.h")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in zlib1g libarchive13 libisal2; do
  [[ ", $depends," == *", $library"[,\ ]* ]] || fail "Depends lacks $library: $depends"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
morvex=$root/usr/bin/morvex
[ -x "$root/usr/bin/morvex-kit" ] || fail "morvex-kit is not in the package"
listing=$("$morvex" Help) || fail "morvex Help failed"
[ "$listing" = "$("$build/src/morvex" Help)" ] || fail "the packaged morvex lists other commands"
short=${version%.*}
[[ $(head -n 1 <<<"$listing") == "Halvex Morvex $short "*"Version $short ("* ]] ||
  fail "the banner does not carry version $short"
printf 'hello\n' | "$root/usr/bin/morvex-kit" hash THash_SHA256 >/dev/null || fail "morvex-kit failed"
bash "$source/scripts/demo.sh" "$morvex" >"$scratch/demo.log" || { cat "$scratch/demo.log"; fail "demo"; }

words=$(sed -n 's/^[^ ]* \([A-Za-z0-9_+]*\) .* -- .*/\1/p' <<<"$listing")
for page in morvex morvex-kit; do
  file=$root/usr/share/man/man1/$page.1
  warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1 renders with warnings: $warnings"
  MANWIDTH=80 man -l "$file" >"$scratch/$page.txt" 2>/dev/null
  grep -q "^NAME" "$scratch/$page.txt" || fail "$page.1 does not render"
  grep -q "$version" "$scratch/$page.txt" || fail "$page.1 does not carry version $version"
done
for word in $words; do
  grep -q -- "$word" "$scratch/morvex.txt" || fail "morvex(1) does not describe $word"
done

offered=$(bash -c '
  source "$1"
  COMP_WORDS=(morvex "")
  COMP_CWORD=1
  _morvex
  printf "%s\n" "${COMPREPLY[@]}"' _ "$root/usr/share/bash-completion/completions/morvex")
for word in $words; do
  grep -qx -- "$word" <<<"$offered" || fail "completion does not offer $word"
done
echo "package_test: $deb is sound"
