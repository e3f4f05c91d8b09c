#!/usr/bin/env bash
# Builds the release program and starts it; arguments are passed on
# (a project path runs the batch build).
set -euo pipefail
cd "$(dirname "$0")"
. .ci/packages.sh
ensure_packages
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELAN_TESTS=OFF -DMORVELAN_BENCH=OFF >/dev/null
cmake --build build/release --target morvelan
exec build/release/bin/morvelan "$@"
