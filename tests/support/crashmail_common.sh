# Sourced by the tests that run crashmail, a real FTN tosser: the skip when it
# is missing, and the settings every run of ours shares.

# Exit 77 (CTest's skip) when crashmail is not installed.
require_crashmail() {
  if ! command -v crashmail >/dev/null; then
    echo "SKIP: crashmail is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
}

# Makes the in, out, tmp, pkt and msg folders of a tosser living in $1 and
# writes its $1/crashmail.prefs: the settings common to our runs (sysop, log,
# dupes, directories), then the caller's addresses and areas from stdin.
write_crashmail_prefs() {
  local d=$1
  mkdir -p "$d"/{in,out,tmp,pkt,msg}
  {
    cat <<PREFS
SYSOP "Test Sysop"
LOGFILE "$d/crashmail.log"
LOGLEVEL 6
DUPEFILE "$d/dupes" 200
DUPEMODE BAD
DEFAULTZONE 2
INBOUND "$d/in"
OUTBOUND "$d/out"
TEMPDIR "$d/tmp"
CREATEPKTDIR "$d/tmp"
PACKETDIR "$d/pkt"
STATSFILE "$d/stats"
PREFS
    cat
  } >"$d/crashmail.prefs"
}
