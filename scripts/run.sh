#!/usr/bin/env bash
# Builds the tool and starts it together with a virtual sensor, so the tool can be tried
# without hardware: pick "ttyVS0" in the port list, open it at 9600 and press "读取".
# Pass --no-sensor to start the tool alone.
set -euo pipefail
cd "$(dirname "$0")/.."

with_sensor=1
if [[ ${1:-} == --no-sensor ]]; then
    with_sensor=0
fi

# Only what the tool and the virtual sensor need; scripts/test.sh installs the rest.
scripts/install-deps.sh run
cmake --preset run >/dev/null
cmake --build --preset run

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): the tool is built, start it from a desktop session." >&2
    exit 1
fi

sensor_pid=
stop_sensor() {
    if [[ -n $sensor_pid ]]; then
        kill -INT "$sensor_pid" 2>/dev/null || true
        wait "$sensor_pid" 2>/dev/null || true
    fi
}
trap stop_sensor EXIT

if ((with_sensor)); then
    build/run/sim/sensor-sim --name ttyVS0 >/dev/null &
    sensor_pid=$!
    echo "Virtual sensor on port ttyVS0 (address 01, 9600 bit/s)."
fi

build/run/qt/veltrano
