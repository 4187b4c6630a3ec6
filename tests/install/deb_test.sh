#!/bin/sh
# Builds the Debian package (cpack -G DEB) into a temporary directory and
# looks into it: the files, the dependencies, programs stripped as Debian
# strips them (QUAVERN keeping the line tables its crash report reads), the
# programs unpacked; then lintian judges it.
#   deb_test.sh BUILD_DIR
set -eu
build=$1
command -v dpkg-deb >/dev/null 2>&1 || { echo "dpkg-deb is not installed: skipped"; exit 0; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ftn-deb-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || fail "cpack: $(cat "$tmp/cpack.log")"
set -- "$tmp"/quavern_*.deb
[ -f "$1" ] || fail "no quavern_*.deb was made"
deb=$1

dpkg-deb -c "$deb" >"$tmp/contents"
for f in ./usr/bin/quavern ./usr/bin/mossgate ./usr/bin/codemill ./usr/share/quavern/PRODCODE.DAT \
         ./usr/share/man/man1/quavern.1.gz ./usr/share/man/man1/mossgate.1.gz \
         ./usr/share/man/man1/codemill.1.gz ./usr/share/doc/quavern/copyright \
         ./usr/share/doc/quavern/changelog.gz ./usr/share/bash-completion/completions/quavern \
         ./usr/share/bash-completion/completions/mossgate \
         ./usr/share/bash-completion/completions/codemill; do
  grep -q " $f\$" "$tmp/contents" || fail "$f is not in the package"
done
[ "$(dpkg-deb -f "$deb" Package)" = quavern ] || fail "package name"
dpkg-deb -f "$deb" Depends | grep -q libncursesw || fail "no dependency on ncursesw: $(dpkg-deb -f "$deb" Depends)"

dpkg-deb -x "$deb" "$tmp/root"
for p in quavern mossgate codemill; do
  "$tmp/root/usr/bin/$p" --version | grep -q "^$p [0-9]" || fail "$p --version from the package"
  if command -v readelf >/dev/null 2>&1; then
    readelf -S --wide "$tmp/root/usr/bin/$p" >"$tmp/sections"
    if grep -q '\] \.symtab ' "$tmp/sections" || grep -q '\] \.comment ' "$tmp/sections"; then
      fail "$p is not stripped"
    fi
    debug=$(sed -n 's/.*\] \(\.debug_[a-z_]*\) .*/\1/p' "$tmp/sections" | sort | tr '\n' ' ')
    want=""
    [ "$p" = quavern ] && want=".debug_line .debug_line_str "
    [ "$debug" = "$want" ] || fail "$p keeps the debug sections '$debug', not '$want'"
  fi
done

command -v lintian >/dev/null 2>&1 || { echo "lintian is not installed: lintian skipped"; exit 0; }
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || fail "lintian: $(cat "$tmp/lintian.log")"
! grep -q '^[EW]: ' "$tmp/lintian.log" || fail "lintian: $(cat "$tmp/lintian.log")"
echo "debian package test passed"
