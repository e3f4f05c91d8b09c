# Shared by run.sh and test.sh: how many jobs to run at once. MORVELAN_JOBS=N
# (a whole number from 1) gives N to the build (cmake --build -j N) and to the
# tests (ctest -j N); unset, the build takes Ninja's own number and the tests
# as many as there are cores.
build_jobs=()
parallel_jobs="$(nproc)"
if [ -n "${MORVELAN_JOBS:-}" ]; then
  if ! [[ "$MORVELAN_JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "MORVELAN_JOBS must be a whole number from 1, not \"$MORVELAN_JOBS\"" >&2
    exit 2
  fi
  build_jobs=(-j "$MORVELAN_JOBS")
  parallel_jobs="$MORVELAN_JOBS"
fi
