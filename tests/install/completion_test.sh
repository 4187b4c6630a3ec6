#!/usr/bin/env bash
# The bash completion of the three programs, sourced in a bash as
# bash-completion sources it: what `complete -p` names for each program, and
# what each program's completion offers in a directory of sample files.
#   completion_test.sh COMPLETION_SCRIPT
set -euo pipefail
script=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ftn-completion-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cd "$tmp"
touch a.pkt B.PKT notes.txt 'two words.txt' list.src OLD.SRC x.msg
mkdir inbound
touch inbound/c.pkt inbound/readme

# shellcheck source=/dev/null
source "$script"
for p in quavern mossgate codemill; do
  [[ $(complete -p "$p") == "complete -F _$p $p" ]] || fail "complete -p $p: $(complete -p "$p" 2>&1)"
done

# What completing the last of the words offers (through the function that
# complete -p names), sorted, one a line.
offers() {
  local handler
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  handler=$(complete -p "$1")
  handler=${handler#*-F }
  "${handler%% *}" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]})) || return 0
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

# check WANT WORDS...: WANT lists the offers separated by "|".
check() {
  local want=${1//|/$'\n'} got
  shift
  got=$(offers "$@")
  [[ $got == "$want" ]] || fail "$(printf '[%s] ' "$@"): offered '${got//$'\n'/|}', not '${want//$'\n'/|}'"
}

check 'B.PKT|a.pkt|inbound' quavern ''
check 'inbound/c.pkt' quavern inbound/
check '--help|--version|-?|-H|-M' quavern -
check 'B.PKT|OLD.SRC|a.pkt|inbound|list.src|notes.txt|two words.txt|x.msg' mossgate ''
check 'two words.txt' mossgate tw
check 'notes.txt' mossgate a.pkt n  # names the shell expanded, before the first option
check '--help|--version|-?|-h' mossgate -
check '-?|-a|-d|-f|-h|-n|-o|-s|-t|-z' mossgate '*.txt' -
check '' mossgate '*.txt' -o ''  # an address
check 'B.PKT|a.pkt|inbound' mossgate '*.txt' -n ''
check '' mossgate '*.txt' -o 2:5020/1 ''  # no file after an option
check 'OLD.SRC|inbound|list.src' codemill ''
check '--help|--version' codemill -
check '' codemill list.src ''
echo "bash completion test passed"
