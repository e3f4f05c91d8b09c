#!/usr/bin/env bash
# Builds the release program and starts it; arguments are passed on as given
# (a project path runs the batch build). The program runs in the folder run.sh
# was started from, so a relative path means what the caller meant. Standard
# output is the program's alone: whatever the package check and the build say
# goes to standard error. MORVELAN_JOBS=N runs at most N compilations at once
# (by default Ninja's own choice).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
(
  cd "$root"
  . .ci/jobs.sh
  . .ci/packages.sh
  ensure_packages
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELAN_TESTS=OFF -DMORVELAN_BENCH=OFF >/dev/null
  cmake --build build/release --target morvelan "${build_jobs[@]}"
) >&2
exec "$root/build/release/bin/morvelan" "$@"
