#!/usr/bin/env bash
# Start-up cost: the median wall time of `tarnwick --screenshots DIR TabData1`
# over 10 runs, beside a minimal Qt program that writes a PNG of one empty
# window of the same size, and their ratio. Run after ./run.sh has built.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/minimal.cpp" <<'CPP'
#include <QApplication>
#include <QWidget>
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(602, 565);
  window.show();
  QApplication::processEvents();
  return window.grab().save(argv[1], "PNG") ? 0 : 1;
}
CPP
g++ -O2 -std=c++20 -fPIC "$work/minimal.cpp" -o "$work/minimal" \
  $(pkg-config --cflags --libs Qt6Widgets)

median() {  # command... ; prints the median of 10 runs in milliseconds
  local times=()
  for _ in $(seq 10); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (a[5]+a[6])/2}'
}

ours=$(median build/bin/tarnwick --screenshots "$work/shots" TabData1)
base=$(median "$work/minimal" "$work/minimal.png")
echo "tarnwick --screenshots DIR TabData1: ${ours} ms (median of 10)"
echo "minimal Qt window to PNG:            ${base} ms (median of 10)"
awk -v a="$ours" -v b="$base" 'BEGIN { printf "ratio: %.2f\n", a / b }'
