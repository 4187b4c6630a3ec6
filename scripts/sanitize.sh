#!/usr/bin/env bash
# The whole tree built with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# and every test run on it: memory faults, leaks and undefined behaviour fail the test
# that meets them. Builds in build-sanitize, beside the usual build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build test fuzz
jobs="${JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFTN_WERROR=ON -DFTN_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
