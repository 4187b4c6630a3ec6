#!/usr/bin/env bash
# Writes codemill/prodcode.src from the public FTN product-code list (CSV: code,name).
# Usage: codemill/make_prodcode_src.sh [product-codes.csv] > codemill/prodcode.src
# Without an argument it reads the copy of the list kept beside this script.
set -euo pipefail
csv=${1:-$(dirname "$0")/product-codes.csv}
if [[ $# -gt 1 || ! -r $csv || -d $csv ]]; then
  echo "usage: $0 [product-codes.csv] > prodcode.src  (cannot read '$csv')" >&2
  exit 2
fi
printf '%s\r\n' \
  "// FTN product codes and names for PRODCODE.DAT, compiled with: codemill prodcode.src" \
  "// Made from the public FTSC product code list by make_prodcode_src.sh." \
  "// Item lines: four hexadecimal digits (high byte first), one blank, the name." \
  "// Lines starting with // or ; are comments; items stand between { and }." \
  "{"
# Skip comment and header rows; blanks and TABs inside a name are folded, since codemill
# folds them too, and a name must not start with a blank.
grep -v '^#' "$csv" | tail -n +2 | tr -d '\r' | LC_ALL=C awk -F, '
  {
    code = $1
    name = substr($0, length($1) + 2)
    gsub(/\t/, " ", name); gsub(/  +/, " ", name); sub(/^ +/, "", name); sub(/ +$/, "", name)
    if (code !~ /^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$/ || name == "") {
      printf "skipped: %s\n", $0 > "/dev/stderr"; next
    }
    printf "%s %s\r\n", toupper(code), name
  }'
printf '}\r\n'
