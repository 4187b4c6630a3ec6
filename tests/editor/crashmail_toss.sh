#!/usr/bin/env bash
# crashmail, a real FTN tosser, tosses the packets QUAVERN writes: a new netmail from a
# point to a point in another zone and a new echomail, then the netmail edited in the
# message editor, then replies to both. Every field of the stored messages is what the
# editor was given; the replies carry the REPLY line and the quote as the README says.
# Usage: crashmail_toss.sh path/to/quavern_write_probe   (exit 77: crashmail is not installed)
set -euo pipefail
probe=$1
source "$(dirname "$0")/../support/crashmail_common.sh"
require_crashmail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; [[ -f $toss/crashmail.log ]] && cat "$toss/crashmail.log"; exit 1; }

# A fresh tosser for each toss: its own directories, dupe file and log.
setup_tosser() {  # directory
  toss=$1
  write_crashmail_prefs "$toss" <<PREFS
NOROUTE
IMPORTSEENBY
AKA 2:5020/200
DOMAIN "FidoNet"
AKA 1:234/56.7
DOMAIN "FidoNet"
NODE 2:5020/1.5 "" ""
NETMAIL "NETMAIL" 2:5020/200 MSG "$toss/msg/netmail"
AREA "BAD" 2:5020/200 MSG "$toss/msg/bad"
AREA "NET_CHAT" 2:5020/200 MSG "$toss/msg/net_chat"
EXPORT 2:5020/1.5
PREFS
}

run_toss() {  # packet file, expected number of imported messages
  cp "$1" "$toss/in/0000ABCD.PKT"
  crashmail SETTINGS "$toss/crashmail.prefs" TOSS >"$toss/toss.out" 2>&1 ||
    fail "crashmail exit $?: $(cat "$toss/toss.out")"
  local log=$toss/crashmail.log
  grep -q "Imported messages: *$2\b" "$log" || fail "crashmail did not import $2 messages"
  grep -qE 'Bad messages: *0 +Duplicate messages: *0' "$log" || fail "crashmail found bad or duplicate messages"
  if grep -iE 'error|bad packet|unknown|invalid|skipping|renam' "$log" "$toss/toss.out"; then
    fail "crashmail complained"
  fi
  [[ -z $(ls -A "$toss/in") ]] || fail "packet left in inbound: $(ls "$toss/in")"
  [[ ! -d $toss/msg/bad ]] || [[ -z $(ls -A "$toss/msg/bad") ]] || fail "messages in the BAD area"
}

# Fields of a stored message (FTS-0001 *.MSG): names and subject, then the address words.
str() { dd if="$1" bs=1 skip="$2" count="$3" 2>/dev/null | tr '\0' '\n' | head -n 1; }
u16() { od -An -tu2 -j "$2" -N 2 "$1" | tr -d ' '; }
only_msg() {  # directory: its one stored message
  local files=("$1"/*.msg)
  [[ ${#files[@]} -eq 1 && -f ${files[0]} ]] || fail "expected one message in $1: ${files[*]}"
  echo "${files[0]}"
}
check_names() {  # file, from-name, to-name, subject
  [[ $(str "$1" 0 36) == "$2" ]] || fail "$1: from-name '$(str "$1" 0 36)' != '$2'"
  [[ $(str "$1" 36 36) == "$3" ]] || fail "$1: to-name '$(str "$1" 36 36)' != '$3'"
  [[ $(str "$1" 72 72) == "$4" ]] || fail "$1: subject '$(str "$1" 72 72)' != '$4'"
}
# The stored text with each control line's byte 1 shown as "^A", one line per CR.
text_of() { dd if="$1" bs=1 skip=190 2>/dev/null | tr -d '\0\n' | sed 's/\x01/^A/g' | tr '\r' '\n'; }
once() {  # file, exact line
  local n
  n=$(text_of "$1" | grep -cxF -- "$2" || true)
  [[ $n -eq 1 ]] || fail "$1: line '$2' found $n times, not once: $(text_of "$1")"
}
has_line() {  # file, extended regular expression for one whole line
  text_of "$1" | grep -qxE -- "$2" || fail "$1: no line matching '$2': $(text_of "$1")"
}
check_netmail() {  # file, subject, expected text lines...
  local f=$1 subject=$2
  shift 2
  check_names "$f" "Test Point" "Bob Jones" "$subject"
  [[ $(u16 "$f" 168) == 1 && $(u16 "$f" 172) == 5020 ]] || fail "$f: origin net/node"
  [[ $(u16 "$f" 166) == 56 && $(u16 "$f" 174) == 234 ]] || fail "$f: destination net/node"
  [[ $(u16 "$f" 178) == 2 && $(u16 "$f" 176) == 1 ]] || fail "$f: zones $(u16 "$f" 178) $(u16 "$f" 176)"
  [[ $(u16 "$f" 182) == 5 && $(u16 "$f" 180) == 7 ]] || fail "$f: points $(u16 "$f" 182) $(u16 "$f" 180)"
  (( ($(u16 "$f" 186) & 1) == 1 )) || fail "$f: not private"
  once "$f" "^AINTL 1:234/56 2:5020/1"
  once "$f" "^AFMPT 5"
  once "$f" "^ATOPT 7"
  has_line "$f" '\^AMSGID: 2:5020/1\.5 [0-9A-F]{8}'
  [[ $(text_of "$f" | grep -c '^\^AMSGID:') -eq 1 ]] || fail "$f: more than one MSGID"
  once "$f" "^APID: QUAVERN Utility, Ver 01h/Win32/fifteenth test edition"
  once "$f" "Hello Bob Jones!"
  for line in "$@"; do once "$f" "$line"; done
  once "$f" "--- QUAVERN test"
  once "$f" " * Origin: Probe station (2:5020/1.5)"
}

# 1. A new packet with a new netmail and a new echomail.
"$probe" new "$work/new.pkt" || fail "the probe could not write the packet"
setup_tosser "$work/toss1"
run_toss "$work/new.pkt" 2
net=$(only_msg "$toss/msg/netmail")
check_netmail "$net" "Netmail across zones" "Netmail text typed by the point." \
  "Added on the second save."
echo=$(only_msg "$toss/msg/net_chat")
check_names "$echo" "Test Point" "All" "Echomail from a point"
# (crashmail keeps no addresses in the header of a stored echomail: the MSGID and origin
# line carry them)
has_line "$echo" '\^AMSGID: 2:5020/1\.5 [0-9A-F]{8}'
[[ $(text_of "$echo" | grep -c '^\^AMSGID:') -eq 1 ]] || fail "$echo: more than one MSGID"
once "$echo" "^APID: QUAVERN Utility, Ver 01h/Win32/fifteenth test edition"
once "$echo" "Hello All!"
once "$echo" "Echomail text typed by the point."
once "$echo" "Echo line added later."
once "$echo" "--- QUAVERN test"
once "$echo" " * Origin: Probe station (2:5020/1.5)"
# crashmail adds its own address to SEEN-BY and PATH; ours comes first.
has_line "$echo" 'SEEN-BY: 5020/1( [0-9/ ]*)?'
has_line "$echo" '\^APATH: 5020/1( [0-9/ ]*)?'
[[ $(text_of "$echo" | grep -c '^SEEN-BY:') -eq 1 ]] || fail "$echo: SEEN-BY not once"
[[ $(text_of "$echo" | grep -c '^\^APATH:') -eq 1 ]] || fail "$echo: PATH not once"
if text_of "$echo" | grep -q 'AREA:'; then fail "$echo: the AREA line was stored as text"; fi
# INTL, FMPT and TOPT route netmail: an echomail from a point carries none.
if text_of "$echo" | grep -qE '^\^A(INTL|FMPT|TOPT)'; then fail "$echo: netmail routing lines"; fi

# 2. The same packet with its netmail edited in the message editor.
"$probe" store "$work/new.pkt" || fail "the probe could not store the edited netmail"
setup_tosser "$work/toss2"
run_toss "$work/new.pkt" 2
net=$(only_msg "$toss/msg/netmail")
check_netmail "$net" "Netmail edited" "Netmail text edited in the editor." \
  "Added on the second save."
if text_of "$net" | grep -qF "typed by the point"; then fail "$net: the old text survived"; fi

# 3. Bob Jones at 1:234/56.7 answers both messages with Reply.
msgid_of() { text_of "$1" | sed -n 's/^\^AMSGID: //p'; }
from_bob() {  # directory: its one message from Bob Jones
  local f found=()
  for f in "$1"/*.msg; do [[ $(str "$f" 0 36) == "Bob Jones" ]] && found+=("$f"); done
  [[ ${#found[@]} -eq 1 ]] || fail "expected one message from Bob Jones in $1"
  echo "${found[0]}"
}
check_quote() {  # reply, the original's lines quoted...
  local f=$1
  shift
  for line in "$@"; do once "$f" " TP> $line"; done
  if text_of "$f" | grep -qE '^ TP> (---|\* Origin:|SEEN-BY:|\^A)'; then
    fail "$f: a tear, origin, SEEN-BY or control line was quoted"
  fi
}
"$probe" reply "$work/new.pkt" || fail "the probe could not write the replies"
setup_tosser "$work/toss3"
run_toss "$work/new.pkt" 4
net_reply=$(from_bob "$toss/msg/netmail")
for f in "$toss"/msg/netmail/*.msg; do [[ $f != "$net_reply" ]] && net_orig=$f; done
check_names "$net_reply" "Bob Jones" "Test Point" "Re: Netmail edited"
[[ $(u16 "$net_reply" 172) == 234 && $(u16 "$net_reply" 168) == 56 ]] || fail "reply: origin net/node"
[[ $(u16 "$net_reply" 174) == 5020 && $(u16 "$net_reply" 166) == 1 ]] || fail "reply: destination"
once "$net_reply" "^AREPLY: $(msgid_of "$net_orig")"
once "$net_reply" "^AINTL 2:5020/1 1:234/56"
once "$net_reply" "^AFMPT 7"
once "$net_reply" "^ATOPT 5"
check_quote "$net_reply" "Hello Bob Jones!" "Netmail text edited in the editor." \
  "Added on the second save." "Regards, Test Point"
once "$net_reply" "Netmail answer typed by Bob."
once "$net_reply" " * Origin: Bob's point (1:234/56.7)"

echo_reply=$(from_bob "$toss/msg/net_chat")
for f in "$toss"/msg/net_chat/*.msg; do [[ $f != "$echo_reply" ]] && echo_orig=$f; done
check_names "$echo_reply" "Bob Jones" "Test Point" "Re: Echomail from a point"
once "$echo_reply" "^AREPLY: $(msgid_of "$echo_orig")"
if text_of "$echo_reply" | grep -qE '^\^A(INTL|FMPT|TOPT)'; then fail "$echo_reply: routing lines"; fi
check_quote "$echo_reply" "Hello All!" "Echomail text typed by the point." \
  "Echo line added later." "Regards, Test Point"
once "$echo_reply" "Echomail answer typed by Bob."
has_line "$echo_reply" 'SEEN-BY: 234/56( [0-9/ ]*)?'

echo "crashmail tossed QUAVERN's new netmail and echomail, the edited netmail and the replies, with every field right"
