#!/usr/bin/env bash
# How often an idle virtual sensor wakes up, beside an idle socat pair of pseudo-terminals:
# context switches a second over a quiet interval, read from /proc.
#
#   bench/sim-idle-wakeups.sh [build/release/sim/sensor-sim] [seconds]
set -euo pipefail
sim=${1:-build/release/sim/sensor-sim}
seconds=${2:-5}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

switches() {
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { sum += $2 } END { print sum }' "/proc/$1/status"
}

wakeups_per_second() {
    local pid=$1
    sleep 1 # past the start
    local before after
    before=$(switches "$pid")
    sleep "$seconds"
    after=$(switches "$pid")
    awk -v switches=$((after - before)) -v seconds="$seconds" 'BEGIN { printf "%.1f", switches / seconds }'
}

"$sim" --frozen --dir "$work" --name ttyIdle >/dev/null 2>&1 &
sim_pid=$!
socat pty,raw,echo=0 pty,raw,echo=0 &
socat_pid=$!

sim_rate=$(wakeups_per_second "$sim_pid")
socat_rate=$(wakeups_per_second "$socat_pid")
echo "idle wake-ups a second: sensor-sim --frozen ${sim_rate}, socat pair ${socat_rate}"
