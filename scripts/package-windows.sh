#!/usr/bin/env bash
# Makes the Windows download: build-windows/tarnwick-cli-<version>-win64.zip
# with tarnwick-cli.exe, a README in Japanese and one in English and the
# licence. The program is cross-built with mingw-w64 (scripts/windows.sh
# builds and tests it) and linked statically; this refuses an .exe that would
# need any DLL beyond those every Windows has.
#
#   scripts/package-windows.sh [BUILD_DIR]     (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${WINDOWS_PACKAGES[@]}"

build=${1:-build-windows}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j2 --target tarnwick-cli
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
exe="$build/bin/tarnwick-cli.exe"

# The DLLs of Windows itself; a compiler's runtime DLL would be missing on
# the user's machine.
system_dlls='^(kernel32|user32|advapi32|shell32|ole32|msvcrt|setupapi|ws2_32|api-ms-win-.*)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$exe")
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$imports")
[ -n "$dlls" ] || { echo "no imports found in $exe" >&2; exit 1; }
while read -r dll; do
  if ! [[ ${dll,,} =~ $system_dlls ]]; then
    echo "tarnwick-cli.exe needs $dll, which Windows does not have" >&2
    exit 1
  fi
done <<<"$dlls"

name="tarnwick-cli-$version-win64"
stage="$build/package/$name"
rm -rf "$build/package"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/tarnwick-cli.exe" "$exe"
# Notepad and every editor on Windows read UTF-8 with CR LF.
for text in data/windows/README.ja.txt data/windows/README.en.txt; do
  sed "s/@VERSION@/$version/g; s/\$/\r/" "$text" >"$stage/$(basename "$text")"
done
sed 's/$/\r/' data/copyright >"$stage/LICENSE.txt"

# The same sources make the same zip: the files' times are the last commit's.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
find "$stage" -exec touch -d "@$epoch" {} +
zip_file="$(cd "$build" && pwd)/$name.zip"
rm -f "$zip_file"
(cd "$build/package" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip_file")
unzip -l "$zip_file"
echo "$zip_file"
