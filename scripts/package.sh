#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests in build-package/,
# with Debian's hardening flags, then CPack. Prints the package's path.
#
#   scripts/package.sh    makes build-package/tarnwick_<version>_<arch>.deb
#   apt install ./build-package/tarnwick_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

build=build-package
# The package's files get the modes of the install rules, not the builder's.
umask 022
# The flags debhelper would give a Debian package, without the debugging
# information that CPack strips again anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The manual pages' date is the last commit's, so the same sources make the
# same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF \
  -DTARNWICK_GUI=ON -DTARNWICK_MAN_PAGES=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
grep -q '^HELP2MAN_PROGRAM:FILEPATH=/' "$build/CMakeCache.txt" || {
  echo "help2man was not found: the package would have no manual pages" >&2
  exit 1
}
cmake --build "$build" -j2
rm -f "$build"/tarnwick_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tarnwick_*.deb
