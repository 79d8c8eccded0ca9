#!/usr/bin/env bash
# Memory that reading a file costs: peak memory and time of tarnwick-cli on
# 16 MiB of line ends and on one 16 MiB line; fails when a run peaks over
# 100 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF >/dev/null
cmake --build build -j2 --target file_memory_bench tarnwick-cli >/dev/null
build/bin/file_memory_bench build/bin/tarnwick-cli
