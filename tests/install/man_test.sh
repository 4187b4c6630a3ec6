#!/bin/sh
# The manual pages as man shows them: no warning from man or groff, and the
# sections a reader looks for.
#   man_test.sh MAN_DIR
set -eu
dir=$1
command -v man >/dev/null 2>&1 || { echo "man is not installed: skipped"; exit 77; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export LC_ALL=C MANWIDTH=80

sections_of() {  # the page's section headings, one a line
  man -l "$dir/$1.1" 2>/dev/null | grep '^[A-Z][-A-Z ]*$'
}
for page in quavern mossgate codemill; do
  warnings=$(man --warnings -l "$dir/$page.1" 2>&1 >/dev/null) || fail "man $page.1: $warnings"
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    sections_of "$page" | grep -qx "$section" || fail "$page.1 has no $section section"
  done
done
for section in KEYS "WRITING A MESSAGE OUT" "STORED-MESSAGE FILES" CLIPBOARD PRINTER \
               ENVIRONMENT FILES; do
  sections_of quavern | grep -qx "$section" || fail "quavern.1 has no $section section"
done
echo "manual pages test passed"
