#!/usr/bin/env bash
# Times MOSSGATE against crashwrite (one message per run) and against the copy floor (cat
# of the same bytes into one file) on generated inputs: 1,000 files of 4 KB into one
# packet, and one 50 MB file. Prints the best of three runs of each. Not part of the tests.
# Usage: bench/mossgate_bench.sh [path/to/mossgate]
set -euo pipefail
mossgate=$(realpath "${1:-$(dirname "$0")/../build/bin/mossgate}")
[[ -x $mossgate ]] || { echo "no mossgate at $mossgate (build it first)"; exit 1; }
have_crashwrite=1
command -v crashwrite >/dev/null || { have_crashwrite=0; echo "crashwrite not installed: its column is left out"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/small" "$work/big" "$work/out"

# Text-like content: printable lines ended CR LF.
line='The quick brown fox jumps over the lazy dog 0123456789 abcdefg'   # 62 characters
for _ in $(seq 1 64); do printf '%s\r\n' "$line"; done > "$work/block"    # 64 x 64 bytes = 4 KB
for i in $(seq -w 1 1000); do cp "$work/block" "$work/small/f$i.txt"; done
for _ in $(seq 1 12800); do cat "$work/block"; done > "$work/big/big.txt"     # 50 MB

now() { date +%s.%N; }
calc() { awk "BEGIN { print $* }"; }
# best_of <n> <command...>: the shortest wall time of n runs, in seconds.
best_of() {
  local n=$1 best="" t0 t1 t
  shift
  for _ in $(seq 1 "$n"); do
    rm -rf "$work/out" && mkdir "$work/out"
    t0=$(now)
    "$@" >/dev/null 2>&1
    t1=$(now)
    t=$(calc "$t1 - $t0")
    if [[ -z $best ]] || (( $(calc "$t < $best") )); then best=$t; fi
  done
  printf '%.3f' "$best"
}

run_mossgate() { "$mossgate" "$1" -o 2:5020/100 -d 2:5020/200 -s Bench -n "$work/out/bench.pkt"; }
run_cat() { cat "$1"/* > "$work/out/all.txt"; }
# MOSSGATE forces the packet to the disk before naming it; so does this floor.
run_cat_sync() { cat "$1"/* > "$work/out/all.txt" && sync "$work/out/all.txt"; }
run_crashwrite_each() {
  local f
  for f in "$1"/*; do
    crashwrite DIR "$work/out" FROMNAME Bench FROMADDR 2:5020/100 TONAME All TOADDR 2:5020/200 \
      SUBJECT Bench TEXT "$f"
  done
}

report() {  # label, messages, mossgate, cat, cat + sync, crashwrite
  local label=$1 msgs=$2 m=$3 c=$4 cs=$5 w=${6:-}
  printf '%s:\n  MOSSGATE %.3f s   cat %.3f s (%.2fx)   cat+sync %.3f s (%.2fx)\n' "$label" "$m" "$c" \
    "$(calc "$m / $c")" "$cs" "$(calc "$m / $cs")"
  if [[ -n $w ]]; then
    printf '  crashwrite %.3f s   per message: MOSSGATE %.3f ms, crashwrite %.3f ms\n' "$w" \
      "$(calc "$m * 1000 / $msgs")" "$(calc "$w * 1000 / $msgs")"
  fi
}

echo "MOSSGATE: $mossgate"
echo "inputs: 1000 files of $(stat -c %s "$work/small/f0001.txt") bytes, one file of $(stat -c %s "$work/big/big.txt") bytes"
m=$(best_of 3 run_mossgate "$work/small/*.txt")
c=$(best_of 3 run_cat "$work/small")
cs=$(best_of 3 run_cat_sync "$work/small")
w=""
if ((have_crashwrite)); then w=$(best_of 3 run_crashwrite_each "$work/small"); fi
report "1000 files of 4 KB into one packet" 1000 "$m" "$c" "$cs" "$w"

m=$(best_of 3 run_mossgate "$work/big/big.txt")
c=$(best_of 3 run_cat "$work/big")
cs=$(best_of 3 run_cat_sync "$work/big")
w=""
if ((have_crashwrite)); then w=$(best_of 3 run_crashwrite_each "$work/big"); fi
report "one file of 50 MB" 1 "$m" "$c" "$cs" "$w"
