# Installs the Debian packages named as arguments that are not there yet.
# Sourced by run.sh and test.sh; apt-get update runs only when something is missing.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "These Debian packages are missing and I am not root: ${missing[*]}" >&2
      return 1
    fi
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev
                fonts-ipafont-gothic libserialport-dev qt6-translations-l10n qt6-svg-dev)
# clang and its libFuzzer runtime, for scripts/fuzz.sh.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# scripts/package.sh: manual pages, dpkg-shlibdeps (dpkg-dev, file) for CPack.
PACKAGE_PACKAGES=(help2man dpkg-dev file)
# scripts/check_package.sh: checking the installed files and the package.
PACKAGE_CHECK_PACKAGES=(desktop-file-utils appstream shared-mime-info lintian)
# scripts/windows.sh and scripts/package-windows.sh: the cross compiler, the
# GoogleTest sources it builds the tests with, Wine to run them, zip.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 zip unzip)
