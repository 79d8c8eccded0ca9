#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh), then checks what it and the
# install hold as the desktop's own tools check them, and runs the installed
# programs from a temporary prefix as a user would after installing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${PACKAGE_CHECK_PACKAGES[@]}"

deb=$(scripts/package.sh | tail -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install build-package --prefix "$prefix" >/dev/null
id=org.tarnwick.Tarnwick

fail() {
  echo "check_package: $*" >&2
  exit 1
}

for file in bin/tarnwick bin/tarnwick-cli bin/da128sim share/tarnwick/$id.svg \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg \
  share/man/man1/tarnwick.1.gz share/man/man1/tarnwick-cli.1.gz share/man/man1/da128sim.1.gz; do
  [ -e "$prefix/$file" ] || fail "the install has no $file"
done

echo "-- desktop-file-validate"
desktop-file-validate "$prefix/share/applications/$id.desktop"
echo "-- appstreamcli validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
echo "-- shared-mime-info"
update-mime-database "$prefix/share/mime" 2>/dev/null
# A glob without the ":cs" flag matches regardless of case: x.TWK and x.twk.
grep -qx '50:application/x-tarnwick-settings:\*\.twk' "$prefix/share/mime/globs2" ||
  fail "the MIME type does not take *.TWK in any case"
echo "-- manual pages"
for page in tarnwick tarnwick-cli da128sim; do
  man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q '^NAME' ||
    fail "the manual page of $page does not read"
done
echo "-- lintian"
# Warnings are shown; errors fail. Root is told it should not run lintian.
lintian_ok=true
lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || lintian_ok=false
grep -v 'running with root privileges' "$work/lintian.txt" || true
$lintian_ok || fail "lintian finds errors in $deb"

echo "-- the installed programs"
home=$work/home
mkdir -p "$home"
listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
# As the user would start them: by name on PATH, with a home of their own.
run() { env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$home" QT_QPA_PLATFORM=offscreen "$@"; }
run tarnwick-cli --help | grep -q '^Usage: tarnwick-cli' || fail "installed tarnwick-cli --help"
run tarnwick-cli ports | grep -q '^COM1' || fail "installed tarnwick-cli ports"
run tarnwick --dump-ui >"$work/dump-ui.txt" || fail "installed tarnwick --dump-ui"
grep -q '^FormSetDA128/.*/TabData1[[:space:]]tabsheet[[:space:]]1ページ' "$work/dump-ui.txt" || fail "the installed window has no pages"

echo "-- reading files at the size limit in little memory"
# What reading costs must follow the file's size, not its count of line ends,
# and running out must be said in words. Checked on the installed program, as
# the sanitizers of the test builds cannot run under a memory limit.
printf '\r\n\r\n1.71\r\n' >"$work/small.TWK"
head -c 16777216 /dev/zero | tr '\0' '\r' >"$work/line-ends.TWK"
{ printf 21; head -c 16777214 /dev/zero | tr '\0' x; } >"$work/long-line.TWK"
limited() { run prlimit --as=$(($1 * 1048576)) tarnwick-cli show "${@:2}"; }
# The least address space, in MiB, in which a small file reads.
low=1 high=1024
while [ $((high - low)) -gt 1 ]; do
  middle=$(((low + high) / 2))
  if limited "$middle" "$work/small.TWK" >/dev/null 2>&1; then high=$middle; else low=$middle; fi
done
limited $((high + 40)) "$work/line-ends.TWK" >/dev/null ||
  fail "16 MiB of line ends does not read within 40 MiB more than a small file"
status=0
limited $((high + 8)) "$work/long-line.TWK" >/dev/null 2>"$work/oom.txt" || status=$?
[ "$status" = 3 ] && [ "$(cat "$work/oom.txt")" = "ﾌｧｲﾙ $work/long-line.TWK は開けません (ﾒﾓﾘが足りません)" ] ||
  fail "running out of memory on Open said: $(cat "$work/oom.txt") (exit $status)"
[ "$(listing)" = "$before" ] || fail "an installed program wrote into its prefix"
echo "-- package checked: $deb"
