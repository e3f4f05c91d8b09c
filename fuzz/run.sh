#!/usr/bin/env bash
# Builds the fuzz targets of the readers with clang's libFuzzer and runs each for
# the given number of seconds (default 10), starting from the test fixtures.
# Exits non-zero only when a target crashed (the input is kept in build/fuzz/).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build=build/fuzz

skip() { echo "fuzz: $*; skipped" >&2; exit 0; }
command -v clang++ >/dev/null || skip "clang++ not found"
command -v cmake >/dev/null || skip "cmake not found"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=clang++ cmake -S fuzz -B "$build" "${generator[@]}" >/dev/null || skip "configuring failed"
fi
cmake --build "$build" -j "${FUZZ_JOBS:-3}" >"$build/build.log" 2>&1 ||
  { tail -20 "$build/build.log" >&2; skip "building failed (see $build/build.log)"; }

seed() {   # target, seed files...
  local dir="$build/corpus/$1"
  shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/" 2>/dev/null; done
  echo "$dir"
}

declare -A seeds=(
  [fuzz_varlist]="tests/fixtures/store/*.lst"
  [fuzz_snvtlist]="resources/SNVT.LST tests/fixtures/store/snvt_rules.lst"
  [fuzz_bitmaplibrary]="resources/Init.bib tests/fixtures/store/project/*.bib"
  [fuzz_projectfile]="tests/fixtures/store/project/*.mvl"
)

failed=0
for target in fuzz_varlist fuzz_snvtlist fuzz_bitmaplibrary fuzz_projectfile; do
  # shellcheck disable=SC2086
  corpus=$(seed "$target" ${seeds[$target]})
  mkdir -p "$build/crashes"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 "$build/$target" "$corpus" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$build/crashes/$target-" -print_final_stats=0 >"$build/$target.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    echo "fuzz: $target failed (exit $rc), see $build/$target.log and $build/crashes/" >&2
    tail -30 "$build/$target.log" >&2
    failed=1
  else
    echo "fuzz: $target ok ($(grep -c '' "$build/$target.log") log lines)"
  fi
done
exit $failed
