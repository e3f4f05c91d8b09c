#!/usr/bin/env bash
# Builds the fuzz targets of the readers with clang's libFuzzer (ASan and UBSan) and
# runs each for the given number of seconds (default 10), starting from the test
# fixtures and the program's own files; prints each target's executions a second.
# Exits non-zero when the targets cannot be configured or built, or when a target
# crashed (the input is kept in build/fuzz/); without clang++ it skips.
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
  CXX=clang++ cmake -S fuzz -B "$build" "${generator[@]}" >/dev/null || { echo "fuzz: configuring failed" >&2; exit 1; }
fi
cmake --build "$build" -j "${FUZZ_JOBS:-3}" >"$build/build.log" 2>&1 ||
  { tail -20 "$build/build.log" >&2; echo "fuzz: building failed (see $build/build.log)" >&2; exit 1; }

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
  [fuzz_clipboard]="resources/sched_us.cfg resources/holid_de.cfg"
  [fuzz_initini]="$build/seeds/Init.ini"
  [fuzz_hexfile]="$build/seeds/boot.hex"
  [fuzz_chargenerator]="resources/char.cg"
  [fuzz_schedulertemplate]="resources/sched_us.cfg resources/holid_us.cfg"
  [fuzz_devicereplies]="$build/seeds/version.reply $build/seeds/read.reply"
)
targets="fuzz_varlist fuzz_snvtlist fuzz_bitmaplibrary fuzz_projectfile fuzz_clipboard fuzz_initini
  fuzz_hexfile fuzz_chargenerator fuzz_schedulertemplate fuzz_devicereplies"

# Seeds that are no file of the repository.
mkdir -p "$build/seeds"
head -50 tests/fixtures/generator/plant/plant.lst >"$build/seeds/Init.ini"
printf ':10010000214601360121470136007EFE09D2190140\r\n:100110002146017E17C20001FF5F16002148011928\r\n:00000001FF\r\n' >"$build/seeds/boot.hex"
printf '\x08\x00Tavrolux 2.31 0104 V\r\n' >"$build/seeds/version.reply"
printf '\x04\x01\x06\x00\x01\x02\x03\x04\x05\x06\x07\x08' >"$build/seeds/read.reply"

failed=0
for target in $targets; do
  # shellcheck disable=SC2086
  corpus=$(seed "$target" ${seeds[$target]})
  mkdir -p "$build/crashes"
  # A small quarantine lets freed memory be used again instead of faulting in fresh
  # pages for every input; use-after-free within the last 16 MB is still caught.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:max_malloc_fill_size=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/$target" "$corpus" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 >"$build/$target.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    echo "fuzz: $target failed (exit $rc), see $build/$target.log and $build/crashes/" >&2
    tail -30 "$build/$target.log" >&2
    failed=1
  else
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log" | tail -1)
    echo "fuzz: $target ok, $((${runs:-0} / (seconds > 0 ? seconds : 1))) executions a second ($runs in ${seconds} s)"
  fi
done
exit $failed
