#!/usr/bin/env bash
# Installs the Debian packages the project uses, only those that are missing.
#
#   scripts/setup.sh              everything below
#   scripts/setup.sh build        what building the programs needs (run.sh, bench.sh)
#   scripts/setup.sh build test   ... and what the tests use (test.sh)
#
#   build  cmake, g++, make, libncurses-dev (the terminal), libgtest-dev (the
#          test framework; not needed with -DBUILD_TESTING=OFF)
#   test   what optional tests use, each skipped without it: tmux (the terminal
#          tests), crashmail (a real FTN tosser reads our packets and *.MSG
#          files), clang-format (SourcesFormatted), man-db (the manual pages
#          test), lintian (the package test judges the .deb with it)
#   fuzz   clang, libclang-rt-14-dev (libFuzzer, for -DFTN_FUZZ=ON builds only)
# The benchmarks need nothing more than the build (mossgate_bench.sh compares
# with crashwrite, from crashmail, when it is there).
set -euo pipefail

declare -A group=(
  [build]="cmake g++ make libncurses-dev libgtest-dev"
  [test]="tmux crashmail clang-format man-db lintian"
  [fuzz]="clang libclang-rt-14-dev"
)

wanted=("$@")
((${#wanted[@]})) || wanted=(build test fuzz)
packages=()
for g in "${wanted[@]}"; do
  [[ -n ${group[$g]+set} ]] || { echo "setup.sh: unknown group \"$g\" (build, test, fuzz)" >&2; exit 2; }
  read -ra names <<<"${group[$g]}"
  packages+=("${names[@]}")
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
