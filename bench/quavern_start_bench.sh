#!/usr/bin/env bash
# QUAVERN on a packet of a million small messages, in a real terminal (tmux):
#   first screen  from the start of the program to its first full screen (the packet
#                 window with the list, the counter and the hint line, the "Status" window
#                 gone), against the bare load of the same packet in a fresh process
#                 (packet_bench --load: TPacket::Load as QUAVERN opens it); interleaved
#                 pairs, the median of the pairs' ratios, with the load average;
#   then, once    Ctrl+PgDn, PgUp, Up, Ctrl+PgUp; Del on the first and on the last message;
#                 Save Packet; Alt+X: the time each took to show on the screen, and the
#                 saved file checked against the packet made without those two messages;
#                 beside each, the same on a packet of 100 messages (the floor).
# Times are taken by reading the screen each time the program writes to it until it shows
# what is waited for (no fixed waits; the bench sleeps meanwhile). Not part of the tests (too heavy).
# Usage: bench/quavern_start_bench.sh [bin directory] [messages] [rounds]
#        (defaults: build-release/bin, 1000000, 7)
set -euo pipefail
bin=$(realpath "${1:-$(dirname "$0")/../build-release/bin}")
count=${2:-1000000}
rounds=${3:-7}
quavern=$bin/quavern
maker=$bin/packet_bench
for f in "$quavern" "$maker"; do
  [[ -x $f ]] || { echo "no $f (build quavern and packet_bench first)"; exit 1; }
done
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quavern_start_bench.XXXXXX")
sock=quavern-bench-$$
tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
[[ -f $bin/PRODCODE.DAT ]] && cp "$bin/PRODCODE.DAT" "$work/"

loadavg() { cut -d' ' -f1 /proc/loadavg; }
calc() { awk "BEGIN { print $* }"; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { echo "$EPOCHREALTIME"; }

echo "generating $count small messages ..."
"$maker" --generate "$work/big.pkt" "$count" small
"$maker" --generate "$work/big-expected.pkt" "$count" small without-ends
printf 'packet: %.1f MB\n' "$(calc "$(stat -c %s "$work/big.pkt") / 1e6")"
cat "$work/big.pkt" >/dev/null  # warm in the page cache for every reader alike

counter_total=$(printf '/%d' "$count")

# Starts QUAVERN on packet $2 in session $1 behind a gate (a FIFO the shell
# reads before it runs the program), so the terminal and the shell are up before timing.
start_gated() {
  local s=$1
  rm -f "$work/gate" "$work/rc.$s"
  mkfifo "$work/gate"
  tm new-session -d -x 80 -y 25 -s "$s" "sh -c 'cd $work && export TERM=xterm-256color \
LANG=C.UTF-8 QUAVERN_HOME=$work && read go < gate && $quavern $2; echo \$? > rc.tmp; \
mv rc.tmp rc.$s; exec sleep 1000000'"
  tm pipe-pane -t "$s" -O "cat >$work/out"
}
screen() { tm capture-pane -p -t "$1"; }
# Ends session $1 and waits until its QUAVERN is gone: while it lives it holds a lease on
# the packet, which the next reader's open would break.
descendants() {
  local c
  for c in $(pgrep -P "$1" || true); do
    echo "$c"
    descendants "$c"
  done
}
end_session() {
  local pids
  pids=$(descendants "$(tm list-panes -t "$1" -F '#{pane_pid}')")
  tm kill-session -t "$1"
  for p in $pids; do tail --pid="$p" -s 0.01 -f /dev/null; done
}
# Between two looks at the screen the bench sleeps until the program writes something (the
# pane's output is piped to a FIFO, see start_gated) or 50 ms pass: looking again and
# again would take a core from the program timed. tmux takes in the output before it
# passes it on, so the screen looked at after a wake-up shows it.
mkfifo "$work/out"
exec {out_fd}<>"$work/out"
wait_output() {
  read -r -N 1 -t 0.05 -u "$out_fd" _ || true
  read -r -d '' -t 0.001 -u "$out_fd" _ || true  # the rest of what came
}
# Waits until the screen of session $1 satisfies the shell test in $2 (on $scr); echoes
# the time it did. Gives up after 120 s.
wait_screen() {
  local s=$1 cond=$2 limit
  limit=$((${EPOCHREALTIME%.*} + 120))
  while :; do
    scr=$(screen "$s")
    if eval "$cond"; then
      now
      return 0
    fi
    wait_output
    if ((${EPOCHREALTIME%.*} > limit)); then
      echo "timed out waiting for: $cond" >&2
      printf '%s\n' "$scr" >&2
      exit 1
    fi
  done
}
# The first full screen: both panes, the first message's counter, the list's lines and
# the hint line drawn, and no "Status" window left.
first_screen='[[ $scr == *"Header information"* && $scr == *" 1$counter_total"* &&
  $scr == *"Import MSG file"* && $scr == *"Ivan Petrov"* && $scr != *"Please wait"* ]]'

time_first_screen() {
  local s=$1 t0 t1
  start_gated "$s" big.pkt
  echo go >"$work/gate"
  t0=$(now)
  t1=$(wait_screen "$s" "$first_screen")
  end_session "$s"
  calc "$t1 - $t0"
}
time_bare_load() {
  local t0 t1
  t0=$(now)
  "$maker" --load "$work/big.pkt"
  t1=$(now)
  calc "$t1 - $t0"
}

echo "first screen against the bare load, $rounds interleaved pairs:"
la0=$(loadavg)
firsts=() bares=() ratios=()
for r in $(seq 1 "$rounds"); do
  if ((r % 2)); then
    b=$(time_bare_load)
    f=$(time_first_screen "r$r")
  else
    f=$(time_first_screen "r$r")
    b=$(time_bare_load)
  fi
  firsts+=("$f") bares+=("$b") ratios+=("$(calc "$f / $b")")
  printf '  round %d: first screen %.3f s, bare load %.3f s, %.2fx  (load average %s)\n' "$r" \
    "$f" "$b" "$(calc "$f / $b")" "$(loadavg)"
done
printf 'median: first screen %.3f s, bare load %.3f s, ratio %.2fx (pairs %.2f-%.2f; goal <= 1.2)' \
  "$(median "${firsts[@]}")" "$(median "${bares[@]}")" "$(median "${ratios[@]}")" \
  "$(printf '%s\n' "${ratios[@]}" | sort -g | head -1)" \
  "$(printf '%s\n' "${ratios[@]}" | sort -g | tail -1)"
printf '  (load average %s -> %s)\n' "$la0" "$(loadavg)"

# ---- stepping, deleting and saving in it ---------------------------------------------
# The same keys on the 1M packet and on one of 100 messages (the floor: what the terminal,
# tmux and reading the screen take by themselves).
"$maker" --generate "$work/small.pkt" 100 small
"$maker" --generate "$work/small-expected.pkt" 100 small without-ends
labels=() times=()
step() {  # session, label, key, the screen's condition after it
  local t0 t1
  t0=$(now)
  tm send-keys -t "$1" "$3"
  t1=$(wait_screen "$1" "$4")
  labels+=("$2") times+=("$(calc "$t1 - $t0")")
}
run_steps() {  # session, packet, its message count
  local s=$1 pkt=$2 n=$3 total t0 t1 shown
  total=$(printf '/%d' "$n")
  cp "$work/$pkt.pkt" "$work/steps.pkt"
  start_gated "$s" steps.pkt
  echo go >"$work/gate"
  wait_screen "$s" "[[ \$scr == *'Header information'* && \$scr == *' 1$total'* &&
    \$scr == *'Import MSG file'* && \$scr != *'Please wait'* ]]" >/dev/null
  # Each message names its index in its subject: "..., part 41".
  subject() { echo "settings, part $1 "; }
  labels=() times=()
  step "$s" "Ctrl+PgDn (to the last message)" C-NPage "[[ \$scr == *'$(subject $((n - 1)))'* ]]"
  step "$s" "PgUp" PPage "[[ \$scr != *'$(subject $((n - 1)))'* && \$scr == *'settings, part'* ]]"
  shown=$(grep -o 'settings, part [0-9]* ' <<<"$(screen "$s")")
  step "$s" "Up" Up "[[ \$scr != *'$shown'* && \$scr == *'settings, part'* ]]"
  step "$s" "Ctrl+PgUp (to the first message)" C-PPage "[[ \$scr == *'$(subject 0)'* ]]"
  step "$s" "Del on the first message" DC \
    "[[ \$scr == *'*Ivan Petrov'* && \$scr == *'$(subject 1)'* ]]"
  step "$s" "Ctrl+PgDn" C-NPage \
    "[[ \$scr == *'$(subject $((n - 1)))'* && \$scr != *'*Ivan Petrov'* ]]"
  step "$s" "Del on the last message" DC \
    "[[ \$scr == *'*Ivan Petrov'* && \$scr == *'$(subject $((n - 1)))'* ]]"
  step "$s" "Alt+F (the File menu)" M-f "[[ \$scr == *'Save Packet'* ]]"
  step "$s" "P (Save Packet: the question)" p "[[ \$scr == *'Do you want to save your changes in'* ]]"
  step "$s" "Yes (saved, the Status window gone)" y \
    "[[ \$scr != *'Do you want to save'* && \$scr != *'Please wait'* && \$scr == *'Header information'* ]]"
  if ! cmp "$work/steps.pkt" "$work/$pkt-expected.pkt"; then
    echo "the saved $pkt packet is NOT the original less its first and last message"
    exit 1
  fi
  step "$s" "Alt+X (the packet window closed)" M-x "[[ \$scr != *'Header information'* ]]"
  # Alt+X again ends the program, after "Are you sure want to exit?" when the settings
  # ask it.
  t0=$(now)
  tm send-keys -t "$s" M-x
  wait_screen "$s" "[[ \$scr == *'Are you sure want to exit?'* || -f '$work/rc.$s' ]]" >/dev/null
  if [[ ! -f $work/rc.$s ]]; then
    t0=$(now)
    tm send-keys -t "$s" y
  fi
  t1=$(wait_screen "$s" "[[ -f '$work/rc.$s' ]]")
  labels+=("exit (the packet freed)") times+=("$(calc "$t1 - $t0")")
  [[ $(cat "$work/rc.$s") == 0 ]] || { echo "QUAVERN ended with status $(cat "$work/rc.$s")"; exit 1; }
  end_session "$s"
}
la0=$(loadavg)
run_steps floor small 100
floor=("${times[@]}")
run_steps steps big "$count"
printf 'stepping, deleting, saving: time to the screen that shows it (load average %s -> %s)\n' \
  "$la0" "$(loadavg)"
printf '  %-36s %9s %9s %7s\n' "" "$count" "100" "ratio"
for i in "${!labels[@]}"; do
  printf '  %-36s %7.3f s %7.3f s %6.1fx\n' "${labels[$i]}" "${times[$i]}" "${floor[$i]}" \
    "$(calc "${times[$i]} / ${floor[$i]}")"
done
echo "  saved packets: each the original less its first and last message (checked byte by byte)"
