#!/usr/bin/env bash
# Checks the formatting, then builds everything (warnings are errors) and runs every test: the
# normal build, then again under the address and undefined-behaviour sanitizers, each suite two
# tests at a time. The suites and the soaks, which mostly wait, run in the background beside
# the next CPU-bound step: the dev tests beside the sanitizer build, the sanitizer tests and
# both soaks beside the fuzzing of the reply path, the codecs, the floor files, the CLI's
# judgement of replies, the monitor's configuration files and the simulator and beside the core tests as Windows programs under
# Wine. Last the Debian package is built and checked. Any failure, in the foreground or in a background job, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step says when it starts, in seconds since the run began.
step() {
    echo "=== [${SECONDS} s] $*"
}

scripts/install-deps.sh
scripts/check-format.sh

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

# The tests mostly wait (on timers, pseudo-terminals, the virtual sensor), so each suite runs
# in the background while the next build, which keeps both cores busy, goes on beside it.
build() {
    step "$1 build"
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

build dev
start_in_background dev-tests ctest --preset dev --label-exclude soak
build asan
step "waiting for the dev tests"
wait_for_background_jobs

start_in_background asan-tests ctest --preset asan --label-exclude soak
for preset in dev asan; do
    start_in_background "${preset}-soak" ctest --preset "$preset" --label-regex soak
done
step "asan tests and soaks started in the background (logs in ${logs})"

step "fuzzing"
scripts/fuzz.sh
step "Windows core tests"
scripts/test-windows.sh

step "waiting for the asan tests and the soaks"
wait_for_background_jobs

step "Debian package"
scripts/test-package.sh
step "done"
