#!/usr/bin/env bash
# Builds the benchmarks in a Release build and runs them; each prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$(nproc)" --target packet_bench kit_bench kit_list_bench \
  packet_window_bench mossgate codemill
for b in packet_bench kit_bench kit_list_bench packet_window_bench; do
  echo "== $b"
  build-release/bin/$b
done
cmake --build build-release -j"$(nproc)" --target viewer_bench
echo "== viewer_bench"
build-release/bin/viewer_bench
echo "== mossgate_bench.sh"
bench/mossgate_bench.sh build-release/bin/mossgate
cmake --build build-release -j"$(nproc)" --target msg_store_bench
echo "== msg_store_bench"
build-release/bin/msg_store_bench
cmake --build build-release -j"$(nproc)" --target msg_editor_bench
echo "== msg_editor_bench"
build-release/bin/msg_editor_bench
cmake --build build-release -j"$(nproc)" --target quavern
echo "== quavern_start_bench.sh"
bench/quavern_start_bench.sh build-release/bin
