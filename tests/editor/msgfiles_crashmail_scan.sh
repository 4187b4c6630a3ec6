#!/usr/bin/env bash
# crashmail, a real FTN tosser, packs the netmail QUAVERN exports to *.MSG files: put into
# its netmail directory, the messages go out in packets that our library reads back with
# the same names, subject, date, addresses, attribute and text.
# Usage: msgfiles_crashmail_scan.sh path/to/msgfiles_probe samples-dir   (exit 77: no crashmail)
set -euo pipefail
probe=$1
samples=$2
source "$(dirname "$0")/../support/crashmail_common.sh"
require_crashmail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/msg/netmail
write_crashmail_prefs "$work" <<PREFS
AKA 2:5020/100.5
DOMAIN "FidoNet"
NODE 2:5020/200.0 "" "" PACKNETMAIL
ROUTE "*:*/*.*" "2:5020/200.0" 2:5020/100.5
NETMAIL "NETMAIL" 2:5020/100.5 MSG "$work/msg/netmail"
PREFS

fail() { echo "FAIL: $*"; [[ -f $work/crashmail.log ]] && cat "$work/crashmail.log"; exit 1; }

# One line per message: its fields joined by "|" (see msgfiles_probe), the attribute word
# with the local mark cleared (a packed message never carries it) and crashmail's Via line
# taken off the end of the tail.
records() {
  local line rec=() f v
  while IFS= read -r line; do
    if [[ $line == "--" ]]; then
      local IFS='|'
      echo "${rec[*]}"
      rec=()
      continue
    fi
    f=${line%%=*} v=${line#*=}
    case $f in
      attr) v=$(printf '0x%04X' $((v & ~0x0100))) ;;
      tail) v=$(sed -E 's/\^AVia [^\\]*\\r$//' <<<"$v") ;;
    esac
    rec+=("$f=$v")
  done
}

# The sample's netmail from the point 2:5020/100.5 to 2:5020/200: the messages that carry
# the local mark (crashmail exports only those), as QUAVERN's export writes them.
"$probe" export "$samples/netmail.pkt" 0 "$work/msg/netmail/2.msg" || fail "export of message 0"
"$probe" export "$samples/netmail.pkt" 2 "$work/msg/netmail/3.msg" || fail "export of message 2"

crashmail SETTINGS "$work/crashmail.prefs" SCAN >"$work/scan.out" 2>&1 || fail "crashmail exit $?: $(cat "$work/scan.out")"
grep -q '2 messages exported' "$work/crashmail.log" || fail "crashmail did not export both messages"
if grep -iE 'error|bad |unknown|invalid|skipping message' "$work/crashmail.log" "$work/scan.out"; then
  fail "crashmail complained"
fi

# Normal mail goes into a packet in PACKETDIR, the file attach directly (*.?ut).
packets=("$work"/pkt/*.pkt "$work"/out/*.?ut)
got=$(for p in "${packets[@]}"; do [[ -f $p ]] && "$probe" show-pkt "$p"; done | records | sort)
expected=$("$probe" show-pkt "$samples/netmail.pkt" | records | sed -n '1p;3p' | sort)
[[ $(wc -l <<<"$got") -eq 2 ]] || fail "expected 2 messages in crashmail's packets, got: $got"
if [[ $got != "$expected" ]]; then
  diff <(tr '|' '\n' <<<"$expected") <(tr '|' '\n' <<<"$got") || true
  fail "the packed messages differ from the exported ones"
fi
grep -q 'subject=Files for you' <<<"$got" || fail "the file attach is missing"
echo "crashmail packed the 2 exported *.MSG files; every field came back"
