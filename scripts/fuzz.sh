#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) in build-fuzz/ with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a bounded
# time on a copy of its seed corpus, so the repository is never written to.
# Exits non-zero on any finding: a crash, a sanitizer report, a broken
# invariant, a time-out or running out of memory. The input that did it is
# kept in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh                 every target, FUZZ_SECONDS (20) each
#   scripts/fuzz.sh code_list       only the targets named
#   FUZZ_SECONDS=300 scripts/fuzz.sh settings_file
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
build=${FUZZ_BUILD_DIR:-build-fuzz}
cxx=${FUZZ_CXX:-clang++-14}
command -v "$cxx" >/dev/null || cxx=clang++

# The longest input worth trying, per target: a few times the seeds' size.
declare -A max_len=([settings_file]=4096 [code_list]=2048 [device_answer]=1024
                    [window_position]=64)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings_file code_list device_answer window_position)
for target in "${targets[@]}"; do
  if [ -z "${max_len[$target]:-}" ]; then
    echo "no fuzz target $target (known: ${!max_len[*]})" >&2
    exit 2
  fi
done

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" -DTARNWICK_FUZZ=ON -DTARNWICK_GUI=OFF \
  -DTARNWICK_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/%/_fuzz}"

shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
work=$(mktemp -d "$shm/tarnwick-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for target in "${targets[@]}"; do
  corpus="$work/$target"
  cp -r "tests/fuzz/corpus/$target" "$corpus"
  mkdir -p "$work/tmp-$target"
  log="$work/$target.log"
  start=$SECONDS
  status=0
  TMPDIR="$work/tmp-$target" "$build/bin/${target}_fuzz" -max_total_time="$seconds" \
    -timeout=5 -rss_limit_mb=1024 -max_len="${max_len[$target]}" \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$corpus" >"$log" 2>&1 ||
    status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$status" -ne 0 ] || grep -qE '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error:)' "$log"; then
    echo "$target: FAILED (exit $status) after $((SECONDS - start)) s" >&2
    tail -n 60 "$log" >&2
    failed+=("$target")
  else
    echo "$target: ${runs:-?} inputs in $((SECONDS - start)) s, no findings"
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found problems in: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
