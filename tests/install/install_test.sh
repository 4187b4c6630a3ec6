#!/bin/sh
# Installs the build into a temporary prefix (cmake --install) and runs what
# was installed: each program once, and QUAVERN on a packet in a real
# terminal (tmux), where it must find the shipped PRODCODE.DAT and make its
# data directory under the user's ~/.config.
#   install_test.sh BUILD_DIR SAMPLES_DIR
set -eu
build=$1
samples=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ftn-install-XXXXXX")
sock="ftninstall-$$"
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || fail "cmake --install: $(cat "$tmp/install.log")"

for f in bin/quavern bin/mossgate bin/codemill share/quavern/PRODCODE.DAT \
         share/doc/quavern/copyright share/doc/quavern/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
for p in quavern mossgate codemill; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not executable"
  "$prefix/bin/$p" --version | grep -q "^$p [0-9]" || fail "$p --version"
  gzip -dc "$prefix/share/man/man1/$p.1.gz" | grep -qi "^\.TH $p 1" || fail "no manual page $p.1.gz"
  # Where bash-completion loads it from when $p is first completed.
  bash -c 'source "$1" && complete -p "$2"' - "$prefix/share/bash-completion/completions/$p" "$p" \
    >/dev/null 2>&1 || fail "no bash completion for $p"
done
cmp -s "$build/bin/PRODCODE.DAT" "$prefix/share/quavern/PRODCODE.DAT" || fail "PRODCODE.DAT differs"

# Each program once, as a user first meets it.
mkdir -p "$tmp/work"
cd "$tmp/work"
"$prefix/bin/quavern" --help | grep -q "^Usage: quavern" || fail "quavern --help"
"$prefix/bin/mossgate" --help | grep -q "usage : MOSSGATE" || fail "mossgate --help"
"$prefix/bin/codemill" --help | grep -q "syntax:" || fail "codemill --help"
[ -z "$(ls -A "$tmp/work")" ] || fail "a help run left files behind: $(ls -A "$tmp/work")"

# QUAVERN on a packet, installed: no QUAVERN_HOME, a home of its own.
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: terminal part skipped"; exit 0; }
cp "$samples/netmail.pkt" "$tmp/work/"
mkdir -p "$tmp/home"
tmux -L "$sock" new-session -d -x 80 -y 25 -s t \
  "env -u QUAVERN_HOME -u XDG_CONFIG_HOME HOME='$tmp/home' TERM=xterm-256color LANG=C.UTF-8 \
   sh -c 'cd \"$tmp/work\" && \"$prefix/bin/quavern\" netmail.pkt; echo \$? >\"$tmp/status\"'"
tmux -L "$sock" set-option -t t remain-on-exit on >/dev/null

screen() { tmux -L "$sock" capture-pane -p -t t; }
wait_for() {
  i=0
  while [ $i -lt 600 ]; do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
    i=$((i + 1))
  done
  screen >&2
  fail "the screen never showed: $1"
}
wait_for "Header information"
wait_for " 1/3 "
# The product codes came from share/quavern: the packet's product has a name
# ("Unknown" without a database).
wait_for "Product id: No product id allocated"
[ -d "$tmp/home/.config/quavern" ] || fail "no data directory under ~/.config"
# Leave: Esc closes the packet window, Alt+X quits (answering the question).
tmux -L "$sock" send-keys -t t Escape
i=0
while [ $i -lt 200 ]; do
  [ "$(tmux -L "$sock" display-message -p -t t '#{pane_dead}')" = 1 ] && break
  if screen | grep -qF "Are you sure want to exit?"; then tmux -L "$sock" send-keys -t t y; fi
  if screen | grep -qF "Header information"; then :; else tmux -L "$sock" send-keys -t t M-x; fi
  sleep 0.1
  i=$((i + 1))
done
[ "$(tmux -L "$sock" display-message -p -t t '#{pane_dead}')" = 1 ] || { screen >&2; fail "QUAVERN did not end"; }
st=$(cat "$tmp/status" 2>/dev/null || true)
[ "$st" = 0 ] || { screen >&2; fail "QUAVERN ended with status '$st'"; }
[ -f "$tmp/home/.config/quavern/QUAVERN.INI" ] || fail "QUAVERN.INI was not saved in ~/.config/quavern"
for f in "$prefix/bin/"*; do
  case "$(basename "$f")" in quavern|mossgate|codemill) ;; *) fail "QUAVERN wrote $f into bin/" ;; esac
done

# A crash of the installed program: the log goes where Linux keeps a user's
# logs, not among the settings.
tmux -L "$sock" kill-server 2>/dev/null || true
tmux -L "$sock" new-session -d -x 80 -y 25 -s t \
  "exec env -u QUAVERN_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME='$tmp/home' TERM=xterm-256color \
   LANG=C.UTF-8 '$prefix/bin/quavern' '$tmp/work/netmail.pkt'"
tmux -L "$sock" set-option -t t remain-on-exit on >/dev/null
wait_for "Header information"
kill -SEGV "$(tmux -L "$sock" display-message -p -t t '#{pane_pid}')"
log=$tmp/home/.local/state/quavern/QUAERROR.LOG
wait_for "That information now stored in"
i=0  # the log is written before the program ends
while [ $i -lt 600 ] && [ "$(tmux -L "$sock" display-message -p -t t '#{pane_dead}')" != 1 ]; do
  sleep 0.05
  i=$((i + 1))
done
grep -q "Abnormal termination" "$log" || fail "no crash report in $log"
[ ! -e "$tmp/home/.config/quavern/QUAERROR.LOG" ] || fail "the crash log went to ~/.config"
echo "install test passed"
