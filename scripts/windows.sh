#!/usr/bin/env bash
# Windows, proven under Wine: cross-builds the core, tarnwick-cli.exe and every
# test that needs no pseudo-terminal with mingw-w64 (build-windows/), runs the
# tests under Wine in a throwaway WINEPREFIX, then runs tarnwick-cli.exe
# against the Linux stand-in on a pseudo-terminal that Wine sees as COM5 and
# compares what it printed and what the device received with the Linux
# tarnwick-cli against the same stand-in.
#
#   scripts/windows.sh [LINUX_BUILD]   LINUX_BUILD holds bin/da128sim and
#                                      bin/tarnwick-cli (default build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${WINDOWS_PACKAGES[@]}"

linux=${1:-build-asan}
build=${WINDOWS_BUILD_DIR:-build-windows}
for program in da128sim tarnwick-cli; do
  [ -x "$linux/bin/$program" ] || { echo "no $linux/bin/$program: build Linux first" >&2; exit 2; }
done

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2

work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all
# No Mono or Gecko prompt: nothing here needs them, and the machine is offline.
export WINEDLLOVERRIDES="mscoree,mshtml="
sims=()
cleanup() {
  for sim in "${sims[@]}"; do kill "$sim" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
echo "-- starting Wine"
timeout 300 wineboot -i >/dev/null 2>&1
timeout 120 wineserver -w

echo "-- tests under Wine"
ctest --test-dir "$build" --output-on-failure

# The stand-in records every line it receives; the same commands from the
# Linux and the Windows program must get the same answers from it and send it
# the same lines.
start_sim() {  # LINK RECORD
  "$linux/bin/da128sim" --link "$1" --record "$2" >"$work/sim.log" 2>&1 &
  sims+=($!)
  for _ in $(seq 200); do
    [ -e "$1" ] && return 0
    sleep 0.05
  done
  echo "the stand-in did not start" >&2
  exit 1
}
stop_sims() {
  for sim in "${sims[@]}"; do kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; done
  sims=()
}

echo "-- tarnwick-cli.exe on COM5 against the stand-in"
settings="$work/office.TWK"
cp tests/data/office_lf.TWK "$settings"
run_both() {  # NAME ARGS... (--port is added)
  local name=$1
  shift
  start_sim "$work/linux-tty" "$work/$name.linux.record"
  set +e
  timeout 120 "$linux/bin/tarnwick-cli" "$@" --port "$work/linux-tty" >"$work/$name.linux.out" 2>"$work/$name.linux.err"
  echo "exit $?" >>"$work/$name.linux.out"
  set -e
  stop_sims
  start_sim "$WINEPREFIX/dosdevices/com5" "$work/$name.windows.record"
  set +e
  timeout 120 wine "$build/bin/tarnwick-cli.exe" "$@" --port COM5 >"$work/$name.windows.out" 2>"$work/$name.windows.err"
  echo "exit $?" >>"$work/$name.windows.out"
  set -e
  stop_sims
  for part in out record; do
    if ! cmp -s "$work/$name.linux.$part" "$work/$name.windows.$part"; then
      echo "$name: the Windows program's $part differs from the Linux program's" >&2
      diff <(cat -A "$work/$name.linux.$part") <(cat -A "$work/$name.windows.$part") >&2 || true
      echo "(its standard error:)" >&2
      cat "$work/$name.windows.err" >&2
      exit 1
    fi
  done
  echo "$name: same output and the same lines received ($(wc -l <"$work/$name.linux.record") lines)"
}
run_both identify identify --timeout 5
grep -q "^exit 0$" "$work/identify.windows.out" || { echo "identify failed" >&2; exit 1; }
run_both send send "$settings" --timeout 5
grep -q "^exit 0$" "$work/send.windows.out" || { echo "send failed" >&2; exit 1; }

echo "-- the serial port's own tests on COM5 against the stand-in"
start_sim "$WINEPREFIX/dosdevices/com5" "$work/live.record"
TARNWICK_WINE_LIVE_PORT=5 timeout 300 wine "$build/bin/test_comm.exe" --gtest_filter='LivePortTest.*' \
  --gtest_brief=1
stop_sims

scripts/package-windows.sh "$build"
echo "-- Windows: all passed in $SECONDS s"
