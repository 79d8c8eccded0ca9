#!/usr/bin/env bash
# Builds Tarnwick (Release, in build/) and starts the editor; arguments go to it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF >/dev/null
cmake --build build -j2
exec build/bin/tarnwick "$@"
