#!/usr/bin/env bash
# Transfer cost: the wall time of a full transfer (both check boxes on)
# against the in-process stand-in, the device's own share of it, and what
# fixed-size reads with their 1000 ms windows would cost instead.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF >/dev/null
cmake --build build -j2 --target transfer_bench >/dev/null
build/bin/transfer_bench
