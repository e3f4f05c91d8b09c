#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. .ci/packages.sh
ensure_packages
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVELAN_SANITIZE=ON >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
if [ -x fuzz/run.sh ] && command -v clang++ >/dev/null; then
  fuzz/run.sh 5
fi
