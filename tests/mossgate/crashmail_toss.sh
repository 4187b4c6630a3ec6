#!/usr/bin/env bash
# crashmail, a real FTN tosser, tosses MOSSGATE's packets (netmail and echomail, from nodes
# and points) without complaint, and the messages it stores carry what we gave MOSSGATE.
# Usage: crashmail_toss.sh path/to/mossgate        (exit 77: crashmail is not installed)
set -euo pipefail
mossgate=$1
source "$(dirname "$0")/../support/crashmail_common.sh"
require_crashmail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/text
write_crashmail_prefs "$work" <<PREFS
NOROUTE
IMPORTSEENBY
AKA 2:5020/200
DOMAIN "FidoNet"
AKA 2:5020/200.7
DOMAIN "FidoNet"
NODE 2:5020/100.0 "" ""
NODE 2:5020/100.5 "" ""
NETMAIL "NETMAIL" 2:5020/200 MSG "$work/msg/netmail"
AREA "BAD" 2:5020/200 MSG "$work/msg/bad"
AREA "NET_CHAT" 2:5020/200 MSG "$work/msg/net_chat"
EXPORT 2:5020/100.0 2:5020/100.5
PREFS

fail() { echo "FAIL: $*"; [[ -f $work/crashmail.log ]] && cat "$work/crashmail.log"; exit 1; }

# case: name, from, to, area ("" = netmail), from-name, to-name, subject, origin text
cases=(
  "net-points|2:5020/100.5|2:5020/200.7||John_Smith|Bob_Jones|Netmail_between_points|"
  "net-nodes|2:5020/100|2:5020/200||Ann_Lee|Sysop|Netmail_between_nodes|Node_origin"
  "echo-node|2:5020/100|2:5020/200|NET_CHAT|Carl_Oak|All|Echo_from_a_node|Our_station"
  "echo-point|2:5020/100.5|2:5020/200|NET_CHAT|Dora_Elm|All|Echo_from_a_point|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name from to area fromName toName subject origin <<<"$c"
  mkdir -p "$work/text/$name"
  printf 'First line of %s\r\nSecond line\r\n' "$name" > "$work/text/$name/one.txt"
  printf 'Another file of %s\n' "$name" > "$work/text/$name/two.txt"
  args=("$work/text/$name/*.txt" -o "$from" -d "$to" -f "$fromName" -t "$toName" -s "$subject")
  [[ -n $area ]] && args+=(-a "$area")
  [[ -n $origin ]] && args+=(-z "$origin")
  # Run in the inbound directory: the drawn 8-hex-digit name is what a tosser expects.
  (cd "$work/in" && "$mossgate" "${args[@]}" >"$work/$name.console") || fail "$name: mossgate exit $?"
done
[[ $(ls "$work/in" | grep -c '^[0-9A-F]\{8\}\.PKT$') -eq 4 ]] || fail "expected 4 packets in inbound: $(ls "$work/in")"

crashmail SETTINGS "$work/crashmail.prefs" TOSS >"$work/toss.out" 2>&1 || fail "crashmail exit $?: $(cat "$work/toss.out")"
log=$work/crashmail.log
grep -q 'Imported messages:      8' "$log" || fail "crashmail did not import all 8 messages"
grep -q 'Bad messages:      0   Duplicate messages:      0' "$log" || fail "crashmail found bad or duplicate messages"
if grep -iE 'error|bad packet|unknown|invalid|skipping|renam' "$log" "$work/toss.out"; then fail "crashmail complained"; fi
[[ -z $(ls -A "$work/in") ]] || fail "packets left in inbound: $(ls "$work/in")"
[[ ! -d $work/msg/bad ]] || [[ -z $(ls -A "$work/msg/bad") ]] || fail "messages in the BAD area"

# Fields of a stored message (FTS-0001 *.MSG): names and subject, then the address words.
str() { dd if="$1" bs=1 skip="$2" count="$3" 2>/dev/null | tr '\0' '\n' | head -n 1; }
u16() { od -An -tu2 -j "$2" -N 2 "$1" | tr -d ' '; }
check_names() {  # file, from-name, to-name, subject, text
  local f=$1
  [[ $(str "$f" 0 36) == "$2" ]] || fail "$f: from-name '$(str "$f" 0 36)' != '$2'"
  [[ $(str "$f" 36 36) == "$3" ]] || fail "$f: to-name '$(str "$f" 36 36)' != '$3'"
  [[ $(str "$f" 72 72) == "$4" ]] || fail "$f: subject '$(str "$f" 72 72)' != '$4'"
  grep -aqF "$5" "$f" || fail "$f: text '$5' missing"
}
check_netmail_addresses() {  # file, from, to (zone:net/node[.point])
  local f=$1 from=$2 to=$3
  local fnode=${from#*/} tnode=${to#*/}
  [[ $(u16 "$f" 168) == "${fnode%.*}" ]] || fail "$f: origin node $(u16 "$f" 168)"
  [[ $(u16 "$f" 166) == "${tnode%.*}" ]] || fail "$f: destination node $(u16 "$f" 166)"
  [[ $(u16 "$f" 172) == 5020 && $(u16 "$f" 174) == 5020 ]] || fail "$f: nets"
  [[ $(u16 "$f" 178) == 2 && $(u16 "$f" 176) == 2 ]] || fail "$f: zones"
  local fpoint=0 tpoint=0
  [[ $from == *.* ]] && fpoint=${from##*.}
  [[ $to == *.* ]] && tpoint=${to##*.}
  [[ $(u16 "$f" 182) == "$fpoint" ]] || fail "$f: origin point $(u16 "$f" 182) != $fpoint"
  [[ $(u16 "$f" 180) == "$tpoint" ]] || fail "$f: destination point $(u16 "$f" 180) != $tpoint"
}
find_msg() {  # directory, subject, text: the one stored message with both
  local hit
  hit=$(grep -alF "$3" "$1"/*.msg | xargs grep -alF "$2" || true)
  [[ $(wc -w <<<"$hit") -eq 1 ]] || fail "no single message in $1 with '$2' and '$3': $hit"
  echo "$hit"
}

for c in "${cases[@]}"; do
  IFS='|' read -r name from to area fromName toName subject origin <<<"$c"
  fromName=${fromName//_/ } toName=${toName//_/ } subject=${subject//_/ } origin=${origin//_/ }
  dir=$work/msg/netmail
  [[ -n $area ]] && dir=$work/msg/net_chat
  for text in "First line of $name" "Another file of $name"; do
    f=$(find_msg "$dir" "$subject" "$text")
    check_names "$f" "$fromName" "$toName" "$subject" "$text"
    grep -aqF "MSGID: $from " "$f" || fail "$f: MSGID of $from missing"
    grep -aqF "PID: MOSSGATE Fast FTN Utility ver02h" "$f" || fail "$f: PID missing"
    grep -aqF -- "--- MOSSGATE Fast FTN Utility ver02h" "$f" || fail "$f: tear line missing"
    if [[ -n $origin ]]; then grep -aqF " * Origin: $origin ($from)" "$f" || fail "$f: origin line"; fi
    if [[ -z $area ]]; then
      grep -aqF "INTL ${to%.*} ${from%.*}" "$f" || fail "$f: INTL line"
      check_netmail_addresses "$f" "$from" "$to"
    else
      grep -aqF "SEEN-BY: 5020/100" "$f" || fail "$f: SEEN-BY line"
    fi
  done
done
echo "crashmail tossed 8 messages from 4 MOSSGATE packets without complaint"
