#!/usr/bin/env bash
# Checks the formatting, then builds everything (warnings are errors) and runs every test: the
# normal build, then again under the address and undefined-behaviour sanitizers, each suite two
# tests at a time. Then the soak of each build, which mostly waits on the virtual sensor, runs
# while the reply path, the codecs and the simulator are fuzzed; then the core tests run as
# Windows programs under Wine, and last the Debian package is built and checked. Any failure,
# in the foreground or in a background job, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh

for preset in dev asan; do
    echo "=== ${preset} build ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "=== ${preset} tests (the soak later) ==="
    ctest --preset "$preset" --label-exclude soak
done

# Background jobs, each in a process group of its own so that all of it can be stopped: their
# output goes to a log that is shown when they end.
logs=build/test-logs
mkdir -p "$logs"
background_pids=()
background_names=()

start_in_background() {
    local name=$1
    shift
    setsid "$@" >"$logs/$name.log" 2>&1 &
    background_pids+=("$!")
    background_names+=("$name")
}

# Waits for every background job; fails when any of them failed.
wait_for_background_jobs() {
    local failed=0 i
    for i in "${!background_pids[@]}"; do
        if wait "${background_pids[$i]}"; then
            echo "=== ${background_names[$i]}: passed"
        else
            echo "=== ${background_names[$i]}: FAILED" >&2
            failed=1
        fi
        cat "$logs/${background_names[$i]}.log"
    done
    background_pids=()
    background_names=()
    return "$failed"
}

# Whatever ends the run early, nothing it started keeps running.
stop_background_jobs() {
    local pid
    for pid in "${background_pids[@]}"; do
        kill -- "-$pid" 2>/dev/null || true
    done
}
trap stop_background_jobs EXIT

for preset in dev asan; do
    start_in_background "${preset}-soak" ctest --preset "$preset" --label-regex soak
done
echo "=== soaks started in the background (logs in ${logs}) ==="

echo "=== fuzzing ==="
scripts/fuzz.sh

echo "=== waiting for the soaks ==="
wait_for_background_jobs

scripts/test-windows.sh
scripts/test-package.sh
