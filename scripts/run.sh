#!/usr/bin/env bash
# Set up, build everything and open the sample packet in QUAVERN.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [[ -x build/bin/quavern ]]; then
  # QUAVERN keeps QUAVERN.INI and reads PRODCODE.DAT beside itself (build/bin).
  # It works on a fresh copy of the sample, so saving never changes samples/.
  cp samples/netmail.pkt build/netmail.pkt
  exec env -u QUAVERN_HOME build/bin/quavern build/netmail.pkt "$@"
fi
echo "Built: $(ls build/bin | tr '\n' ' ')"
echo "The editor is not built yet; the programs above are ready in build/bin."
