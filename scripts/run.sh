#!/usr/bin/env bash
# Set up, build QUAVERN (and the PRODCODE.DAT beside it) and open the sample packet.
# Only what runs is built; scripts/test.sh builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target quavern prodcode_dat
# QUAVERN keeps QUAVERN.INI and reads PRODCODE.DAT beside itself (build/bin).
# It works on a fresh copy of the sample, so saving never changes samples/.
cp samples/netmail.pkt build/netmail.pkt
exec env -u QUAVERN_HOME build/bin/quavern build/netmail.pkt "$@"
