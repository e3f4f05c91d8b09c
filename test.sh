#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# MORVELAN_JOBS=N runs at most N compilations and N tests at once (by default
# Ninja's own choice and as many tests as there are cores).
set -euo pipefail
cd "$(dirname "$0")"
. .ci/jobs.sh
. .ci/packages.sh
ensure_packages
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVELAN_SANITIZE=ON >/dev/null
cmake --build build/test "${build_jobs[@]}"
# The tests and benchmarks that speak of the sanitizer once more without it,
# syntax only, as a plain Debug build with the tests compiles them (what only
# the sanitizer declares is missing there as in a plain Release build).
python3 tests/support/compile_without_sanitizer.py --build build/test --jobs "$parallel_jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$parallel_jobs"
if [ -x fuzz/run.sh ] && command -v clang++ >/dev/null; then
  FUZZ_JOBS="${FUZZ_JOBS:-${MORVELAN_JOBS:-3}}" fuzz/run.sh 5
fi
