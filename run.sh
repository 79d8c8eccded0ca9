#!/usr/bin/env bash
# Builds Tarnwick (Release, in build/) and starts the editor.
#
#   ./run.sh                      the editor on COM1 with the DA128 stand-in ("/1")
#   ./run.sh ARGS                 the editor with ARGS, the stand-in still on COM1
#   ./run.sh --no-simulator ARGS  the editor alone, for a real device
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF >/dev/null
cmake --build build -j2

if [ "${1:-}" = "--no-simulator" ]; then
  shift
  exec build/bin/tarnwick "$@"
fi

work=$(mktemp -d)
build/bin/da128sim --link "$work/com1" >"$work/da128sim.log" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -e "$work/com1" ] && break
  sleep 0.05
done
export TARNWICK_COM1="$work/com1"
if [ $# -eq 0 ]; then
  set -- /1
fi
build/bin/tarnwick "$@"
