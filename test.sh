#!/usr/bin/env bash
# Checks formatting, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs every test; the serial and transfer tests run again
# under ThreadSanitizer in build-tsan/; the core, tarnwick-cli and the tests
# that need no pseudo-terminal are cross-built for Windows and run under Wine,
# tarnwick-cli.exe also against the stand-in (scripts/windows.sh,
# build-windows/); then each file and answer reader is
# fuzzed for a bounded time (scripts/fuzz.sh, build-fuzz/); last the Debian
# package is built and it and its install are checked (scripts/check_package.sh,
# build-package/). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" clang-format

echo "== formatting"
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find src tests tools -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"

export QT_QPA_PLATFORM=offscreen
echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTARNWICK_SANITIZE=address,undefined >/dev/null
cmake --build build-asan -j2
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure

echo "== Windows (cross-built with mingw-w64, run under Wine)"
scripts/windows.sh build-asan

echo "== ThreadSanitizer (serial port and transfer)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_GUI=OFF \
  -DTARNWICK_SANITIZE=thread >/dev/null
cmake --build build-tsan -j2
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -R '^(comm|transfer)$' \
  --no-tests=ignore

echo "== fuzzing"
scripts/fuzz.sh

echo "== package"
scripts/check_package.sh
echo "== all tests passed"
