#!/usr/bin/env bash
# Transfer cost: the wall time of a full transfer (both check boxes on)
# against the in-process stand-in, the device's own share of it, and what
# fixed-size reads with their 1000 ms windows would cost instead.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF >/dev/null
cmake --build build -j2 --target tarnwick_core da128sim_lib >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 bench/transfer_bench.cpp -Isrc -Itools/da128sim \
  build/libtarnwick_core.a build/tools/da128sim/libda128sim_lib.a \
  $(pkg-config --libs libserialport) -pthread -o "$work/bench"
"$work/bench"
