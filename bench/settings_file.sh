#!/usr/bin/env bash
# Settings file cost: the time to open files of hostile bytes up to 10 MB, per
# file and per megabyte, as the main window's Open reads them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF >/dev/null
cmake --build build -j2 --target settings_file_bench >/dev/null
build/bin/settings_file_bench
