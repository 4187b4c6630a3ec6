#!/usr/bin/env bash
# QUAVERN imports the *.MSG files crashmail, a real FTN tosser, writes: the sample netmail
# and echomail packets are tossed into *.MSG areas, and every stored message imports with
# the names, subject, date, addresses and text of the message in the packet, although
# crashmail leaves uninitialised bytes after the NUL of its name and subject fields.
# Usage: msgfiles_crashmail_toss.sh path/to/msgfiles_probe samples-dir   (exit 77: no crashmail)
set -euo pipefail
probe=$1
samples=$2
source "$(dirname "$0")/../support/crashmail_common.sh"
require_crashmail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_crashmail_prefs "$work" <<PREFS
NOROUTE
AKA 2:5020/200
DOMAIN "FidoNet"
NODE 2:5020/100.0 "" "PASS"
NODE 2:5020/100.5 "" "PASS"
NETMAIL "NETMAIL" 2:5020/200 MSG "$work/msg/netmail"
AREA "BAD" 2:5020/200 MSG "$work/msg/bad"
AREA "NET.CHAT" 2:5020/200 MSG "$work/msg/net_chat"
EXPORT 2:5020/100.0
PREFS

fail() { echo "FAIL: $*"; [[ -f $work/crashmail.log ]] && cat "$work/crashmail.log"; exit 1; }

# One line per message: the fields named, in the probe's order, joined by "|".
records() {  # field...
  local want=" $* " line rec=()
  while IFS= read -r line; do
    if [[ $line == "--" ]]; then
      local IFS='|'
      echo "${rec[*]}"
      rec=()
      continue
    fi
    [[ $want == *" ${line%%=*} "* ]] && rec+=("$line")
  done
}

cp "$samples/netmail.pkt" "$work/in/0000AAA1.PKT"
cp "$samples/echomail.pkt" "$work/in/0000AAA2.PKT"
crashmail SETTINGS "$work/crashmail.prefs" TOSS >"$work/toss.out" 2>&1 || fail "crashmail exit $?: $(cat "$work/toss.out")"
grep -q 'Imported messages:      6' "$work/crashmail.log" || fail "crashmail did not import all 6 messages"
grep -q 'Bad messages:      0   Duplicate messages:      0' "$work/crashmail.log" || fail "crashmail found bad or duplicate messages"

# crashmail's fields hold left-over bytes after their NUL: the import must not show them.
for f in "$work"/msg/netmail/*.msg "$work"/msg/net_chat/*.msg; do
  dd if="$f" bs=1 count=144 2>/dev/null | tr -d '\0' | grep -qaP '[^\x20-\x7e]' && dirty=1
done
[[ ${dirty:-0} == 1 ]] || echo "note: crashmail left no stray bytes in its fields this time"

compare() {  # name, expected records, imported records
  if [[ $2 != "$3" ]]; then
    diff <(tr '|' '\n' <<<"$2") <(tr '|' '\n' <<<"$3") || true
    fail "$1: the imported messages differ from the tossed ones"
  fi
}

# Netmail: everything as in the packet, the attribute with crashmail's marks (the local
# mark cleared, as a packed message never carries it, and Sent set, so it is not sent on).
netFields="from to subject date orig dest head body tail"
expected=$("$probe" show-pkt "$samples/netmail.pkt" | records $netFields | sort)
got=$("$probe" show-msg "$work"/msg/netmail/*.msg | records $netFields | sort)
[[ $(wc -l <<<"$got") -eq 3 ]] || fail "expected 3 netmail messages, got: $got"
compare netmail "$expected" "$got"
expectedAttr=$("$probe" show-pkt "$samples/netmail.pkt" | records subject attr | sort |
  while IFS='|' read -r s a; do printf '%s|attr=0x%04X\n' "$s" $(((${a#attr=} & ~0x0100) | 0x0008)); done)
gotAttr=$("$probe" show-msg "$work"/msg/netmail/*.msg | records subject attr | sort)
compare "netmail attributes" "$expectedAttr" "$gotAttr"

# Echomail: a *.MSG area keeps no AREA line and no SEEN-BY lines (crashmail's choice),
# adds this system to the PATH and marks the message Sent.
echoFields="from to subject date orig head body"
expected=$("$probe" show-pkt "$samples/echomail.pkt" | records $echoFields | sort)
got=$("$probe" show-msg "$work"/msg/net_chat/*.msg | records $echoFields | sort)
[[ $(wc -l <<<"$got") -eq 3 ]] || fail "expected 3 echomail messages, got: $got"
compare echomail "$expected" "$got"
while IFS="|" read -r attr area tail; do
  [[ $area == "area=" ]] || fail "echomail: $area"
  [[ $attr == "attr=0x0008" ]] || fail "echomail: $attr"
  [[ $tail == 'tail=^APATH: 5020/100 200\r' ]] || fail "echomail: $tail"
done < <("$probe" show-msg "$work"/msg/net_chat/*.msg | records area attr tail)
echo "QUAVERN imported the 6 *.MSG files crashmail tossed; every field came through"
