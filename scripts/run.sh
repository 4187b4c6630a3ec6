#!/usr/bin/env bash
# Set up, build everything and open the sample packet in QUAVERN.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [[ -x build/bin/quavern ]]; then
  exec build/bin/quavern samples/netmail.pkt "$@"
fi
echo "Built: $(ls build/bin | tr '\n' ' ')"
echo "The editor is not built yet; the programs above are ready in build/bin."
