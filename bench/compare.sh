#!/usr/bin/env bash
# Times morvex MV50_EnCrypt / MV50_DeCrypt against its peers on a 256 MiB random file and a
# 128 MiB text corpus in a RAM-backed folder, on all cores and on two (taskset -c 0,1).
# Every tool runs ROUNDS times, the tools alternating within each round; the median wall
# time is reported with the ratio to ours and the largest peak RSS of the runs.
#
# Usage: bench/compare.sh   (environment: ROUNDS=3 RANDOM_MIB=256 TEXT_MIB=128 SEVENZIP_LEVEL=1
#                            SMALL_ROUNDS=41 FOLDER_FILES=10000
#                            SETS="all:random 0,1:random all:text 0,1:text all:small all:folder"
#                            BUILD=<root>/build/bench-release)
# A set is cores:data, with cores "all" or a taskset list. The data "small" is a 1 KiB file:
# it measures the fixed cost of one run, against ccrypt, over SMALL_ROUNDS rounds. The data
# "folder" is a tree of FOLDER_FILES small files of about 20 KiB each, half text, half random
# (200 MiB); on it morvex packs and encrypts against `7zz a -p -mhe=on` and `tar | gpg --symmetric`.
# The floor is `openssl dgst -sha3-512`: the container's HMAC (SHA3-512) reads every byte.
# age runs with an X25519 identity from age-keygen: its passphrase mode reads the passphrase
# from the terminal only and spends a deliberate second in scrypt, which says nothing of
# its throughput. 7-Zip runs at -mx=1 by default: its default level needs about three
# minutes for the text corpus alone, which would not fit the ten minutes of the whole run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-3}
random_mib=${RANDOM_MIB:-256}
text_mib=${TEXT_MIB:-128}
sets=${SETS:-"all:random 0,1:random all:text 0,1:text all:small all:folder"}
small_rounds=${SMALL_ROUNDS:-41}
folder_files=${FOLDER_FILES:-10000}
sevenzip_level=${SEVENZIP_LEVEL:-1}
build=${BUILD:-$root/build/bench-release}
pass='correct horse battery staple'

# --- peers and build -----------------------------------------------------------------------
bash "$root/scripts/setup.sh" --bench >/dev/null
sevenzip=$(command -v 7zz || command -v 7z)
echo "== building Release in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=$(nproc)
((jobs > 8)) && jobs=8
cmake --build "$build" --target morvex -- -j"$jobs" >/dev/null
morvex=$build/src/morvex

# --- data ----------------------------------------------------------------------------------
work=$(mktemp -d /dev/shm/morvex-compare.XXXXXX)
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
cleanup() {
  gpgconf --kill gpg-agent >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
echo "== generating data in $work"
python3 -c "
import random, sys
rng = random.Random(1)
with open(sys.argv[1], 'wb') as f:
    for _ in range(int(sys.argv[2])):
        f.write(rng.randbytes(1 << 20))
" "$work/random" "$random_mib"
python3 "$root/bench/text_corpus.py" "$work/text" $((text_mib << 20))
python3 -c "
import os, random, sys
rng = random.Random(2)
root, count = sys.argv[1], int(sys.argv[2])
text = open(sys.argv[3], 'rb').read(1 << 20)
for i in range(count):
    d = os.path.join(root, 'd%03d' % (i // 100))
    os.makedirs(d, exist_ok=True)
    size = rng.randint(10 << 10, 30 << 10)
    if i % 2:
        data = rng.randbytes(size)
    else:
        at = rng.randrange(len(text) - size)
        data = text[at:at + size]
    with open(os.path.join(d, 'f%05d' % i), 'wb') as f:
        f.write(data)
" "$work/folder" "$folder_files" "$work/text"
head -c 1024 "$work/text" >"$work/small"
age-keygen -o "$work/age.key" 2>/dev/null
age_recipient=$(age-keygen -y "$work/age.key")

# --- measuring -----------------------------------------------------------------------------
# run LABEL COMMAND...: one timed run, appended to $work/times as "LABEL SECONDS RSS_KIB".
pin=()
run() {
  local label=$1
  shift
  local start end
  start=$(date +%s.%N)
  if ! "${pin[@]}" /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>"$work/err"; then
    echo "FAILED: $label: $*" >&2
    cat "$work/err" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  echo "$label $(echo "$end - $start" | bc -l) $(tail -n 1 "$work/rss")" >>"$work/times"
}

gpg_common=(--batch --yes --quiet --pinentry-mode loopback --passphrase "$pass")

# One round of every tool on one input; outputs are removed outside the timed part.
round() {
  local in=$1 c=$work/c d=$work/d
  rm -f "$c" "$d"
  run "floor:sha3-512" openssl dgst -sha3-512 "$in"
  run "morvex:enc" "$morvex" MV50_EnCrypt "$in" "$c" "$pass"
  run "morvex:dec" "$morvex" MV50_DeCrypt "$c" "$d" "$pass"
  cmp -s "$in" "$d" || { echo "morvex round trip differs" >&2; exit 1; }
  echo "morvex $(stat -c %s "$c")" >>"$work/sizes"
  rm -f "$c" "$d"
  run "gpg-aes256(zlib):enc" gpg "${gpg_common[@]}" --symmetric --cipher-algo AES256 -o "$c" "$in"
  echo "gpg-aes256(zlib) $(stat -c %s "$c")" >>"$work/sizes"
  run "gpg-aes256(zlib):dec" gpg "${gpg_common[@]}" -o "$d" -d "$c"
  rm -f "$c" "$d"
  run "gpg-aes256(none):enc" gpg "${gpg_common[@]}" --symmetric --cipher-algo AES256 \
    --compress-algo none -o "$c" "$in"
  run "gpg-aes256(none):dec" gpg "${gpg_common[@]}" -o "$d" -d "$c"
  rm -f "$c" "$d"
  run "openssl-aes256cbc:enc" openssl enc -aes-256-cbc -pbkdf2 -pass "pass:$pass" -in "$in" -out "$c"
  run "openssl-aes256cbc:dec" openssl enc -d -aes-256-cbc -pbkdf2 -pass "pass:$pass" -in "$c" -out "$d"
  rm -f "$c" "$d"
  run "age-x25519:enc" age -r "$age_recipient" -o "$c" "$in"
  run "age-x25519:dec" age -d -i "$work/age.key" -o "$d" "$c"
  rm -f "$c" "$d"
  run "7z-aes(-mhe):enc" "$sevenzip" a -t7z -bd -p"$pass" -mhe=on -mx="$sevenzip_level" "$c.7z" "$in"
  echo "7z-aes(-mhe) $(stat -c %s "$c.7z")" >>"$work/sizes"
  rm -rf "$work/x"
  run "7z-aes(-mhe):dec" "$sevenzip" e -bd -y -p"$pass" -o"$work/x" "$c.7z"
  rm -rf "$c.7z" "$work/x"
}

# One round on the tree: packed and encrypted, then decrypted and unpacked, by each tool.
folder_round() {
  local in=$1 c=$work/c d=$work/d
  rm -rf "$c" "$d" "$c.7z"
  run "floor:sha3-512" sh -c 'tar -C "$1" -cf - . | openssl dgst -sha3-512' sh "$in"
  run "morvex:enc" "$morvex" MV50_EnCrypt "$in" "$c" "$pass"
  run "morvex:dec" "$morvex" MV50_DeCrypt "$c" "$d" "$pass"
  diff -r "$in" "$d" >/dev/null || { echo "morvex folder round trip differs" >&2; exit 1; }
  echo "morvex $(stat -c %s "$c")" >>"$work/sizes"
  rm -rf "$c" "$d"
  run "7z-aes(-mhe):enc" "$sevenzip" a -t7z -bd -p"$pass" -mhe=on -mx="$sevenzip_level" "$c.7z" "$in"
  echo "7z-aes(-mhe) $(stat -c %s "$c.7z")" >>"$work/sizes"
  run "7z-aes(-mhe):dec" "$sevenzip" x -bd -y -p"$pass" -o"$d" "$c.7z"
  rm -rf "$c.7z" "$d"
  # tar piped into gpg: the labels of gpg's own rows, so the targets line compares with it.
  run "gpg-aes256(zlib):enc" sh -c 'in=$1 out=$2; shift 2
    tar -C "$in" -cf - . | gpg "$@" --symmetric --cipher-algo AES256 -o "$out"' \
    sh "$in" "$c" "${gpg_common[@]}"
  echo "tar|gpg-aes256(zlib) $(stat -c %s "$c")" >>"$work/sizes"
  mkdir "$d"
  run "gpg-aes256(zlib):dec" sh -c 'in=$1 out=$2; shift 2
    gpg "$@" -d "$in" | tar -C "$out" -xf -' sh "$c" "$d" "${gpg_common[@]}"
  rm -rf "$c" "$d"
}

# The fixed cost of a run: ours and ccrypt (which encrypts in place) on a 1 KiB file.
round_small() {
  local in=$1 c=$work/c d=$work/d
  rm -f "$c" "$d" "$c.cpt"
  run "morvex:enc" "$morvex" MV50_EnCrypt "$in" "$c" "$pass"
  run "morvex:dec" "$morvex" MV50_DeCrypt "$c" "$d" "$pass"
  cmp -s "$in" "$d" || { echo "morvex round trip differs" >&2; exit 1; }
  rm -f "$c" "$d"
  cp "$in" "$c"
  run "ccrypt:enc" ccrypt -e -f -K "$pass" "$c"
  run "ccrypt:dec" ccrypt -d -f -K "$pass" "$c.cpt"
  rm -f "$c" "$c.cpt"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# report TITLE: the table of the rounds just run, then the targets that concern it.
report() {
  local title=$1
  echo
  echo "### $title ($rounds rounds, median wall time)"
  local ours_enc ours_dec
  ours_enc=$(awk '$1 == "morvex:enc" {print $2}' "$work/times" | median)
  ours_dec=$(awk '$1 == "morvex:dec" {print $2}' "$work/times" | median)
  printf '%-24s %-4s %9s %10s %10s\n' tool op seconds "x ours" "peak MiB"
  awk '{print $1}' "$work/times" | awk '!seen[$0]++' | while read -r label; do
    local t rss tool op ours
    t=$(awk -v l="$label" '$1 == l {print $2}' "$work/times" | median)
    rss=$(awk -v l="$label" '$1 == l && $3 > m {m = $3} END {printf "%.1f", m / 1024}' "$work/times")
    tool=${label%%:*}
    op=${label#*:}
    ours=$ours_enc
    [ "$op" = dec ] && ours=$ours_dec
    [ "$op" = sha3-512 ] && op=hash
    printf '%-24s %-4s %9.3f %10.2f %10s\n' "$tool" "$op" "$t" "$(echo "$t / $ours" | bc -l)" "$rss"
  done
  # Each target whose peer ran in this set: ours / peer.
  local line="targets:" target ours peer t
  for target in "enc floor:sha3-512 MV50_EnCrypt/floor" "dec floor:sha3-512 MV50_DeCrypt/floor" \
    "enc gpg-aes256(zlib):enc MV50_EnCrypt/gpg(zlib)" "dec gpg-aes256(zlib):dec MV50_DeCrypt/gpg(zlib)" \
    "enc ccrypt:enc MV50_EnCrypt/ccrypt" "dec ccrypt:dec MV50_DeCrypt/ccrypt"; do
    read -r ours peer t <<<"$target"
    ours=$ours_enc
    [ "${target%% *}" = dec ] && ours=$ours_dec
    peer=$(awk -v l="$peer" '$1 == l {print $2}' "$work/times" | median)
    [ -n "$peer" ] && line+=$(printf '   %s = %.3f' "$t" "$(echo "$ours / $peer" | bc -l)")
  done
  echo "$line"
}

sizes() {
  local in=$1
  [ -f "$in.gz-size" ] || gzip -9 -c "$in" | wc -c >"$in.gz-size"
  echo "output sizes (bytes): input $(stat -c %s "$in"), gzip -9 $(cat "$in.gz-size")," \
    "$(awk '!seen[$1]++ {printf "%s %s, ", $1, $2}' "$work/sizes" | sed 's/, $//')"
}

echo "7-Zip level -mx=$sevenzip_level; age with an X25519 identity"
echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)"
for set in $sets; do
  cores=${set%%:*}
  data=${set#*:}
  pin=()
  [ "$cores" != all ] && pin=(taskset -c "$cores")
  : >"$work/times"
  : >"$work/sizes"
  if [ "$data" = folder ]; then
    for ((r = 1; r <= rounds; r++)); do folder_round "$work/$data"; done
    report "$data ($folder_files files), cores: $cores"
    echo "output sizes (bytes): input $(du -sb "$work/folder" | cut -f1)," \
      "$(awk '!seen[$1]++ {printf "%s %s, ", $1, $2}' "$work/sizes" | sed 's/, $//')"
    continue
  fi
  if [ "$data" = small ]; then
    for ((r = 1; r <= small_rounds; r++)); do round_small "$work/$data"; done
    rounds=$small_rounds report "$data, cores: $cores"
    continue
  fi
  for ((r = 1; r <= rounds; r++)); do round "$work/$data"; done
  report "$data, cores: $cores"
  sizes "$work/$data"
done
