#!/usr/bin/env bash
# Set up, build everything and run every test. The project's own check: warnings
# are errors here (FTN_WERROR), not in a user's build with another compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFTN_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
