#!/bin/sh
# sensor-sim against mbpoll, an independent Modbus-RTU master.
# Usage: mbpoll_test.sh <path of sensor-sim>
set -u

SIM=$1
SKIP=77

if ! command -v mbpoll >/dev/null 2>&1; then
    echo "SKIP: mbpoll is not installed (Debian package mbpoll)"
    exit $SKIP
fi

WORK=$(mktemp -d)
SIM_PID=
cleanup() {
    if [ -n "$SIM_PID" ]; then
        kill "$SIM_PID" 2>/dev/null
        wait "$SIM_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    exit 1
}

export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
ENTRY="$XDG_RUNTIME_DIR/veltrano/ports/ttyVS0"

# Starts sensor-sim with the given options and sets DEV to the device path, the first line it
# prints on stdout.
start() {
    rm -f "$WORK/out"
    "$SIM" "$@" >"$WORK/out" 2>"$WORK/err" &
    SIM_PID=$!
    i=0
    while [ ! -s "$WORK/out" ]; do
        i=$((i + 1))
        [ $i -le 50 ] || fail "sensor-sim printed no path: $(cat "$WORK/err")"
        sleep 0.1
    done
    DEV=$(head -n 1 "$WORK/out")
}

# SIGTERM ends the simulator.
stop() {
    kill "$SIM_PID"
    wait "$SIM_PID"
    status=$?
    SIM_PID=
    [ $status -eq 0 ] || fail "sensor-sim exited with $status: $(cat "$WORK/err")"
}

start --frozen
[ -c "$DEV" ] || fail "'$DEV' is not a character device"
[ -L "$ENTRY" ] || fail "no entry $ENTRY"
[ "$(readlink "$ENTRY")" = "$DEV" ] || fail "$ENTRY does not point to $DEV"

# mbpoll: -0 takes register numbers as they are on the wire; -1 polls once; -o is the timeout.
poll() {
    timeout 10 mbpoll -m rtu -a 1 -b 9600 -P none -0 -1 -o 0.5 "$@"
}

# Firmware version, register 0xFF.
out=$(poll -t 4:hex -r 255 -c 1 "$ENTRY") || fail "version read: $out"
echo "$out" | grep -q '^\[255\]:[[:space:]]*0x0102$' || fail "version read: $out"

# The 28 status registers 3..30 of the frozen car, read through the device path.
out=$(poll -t 4 -r 3 -c 28 "$DEV") || fail "status read: $out"
expect() {
    echo "$out" | grep -q "^\[$1\]:[[:space:]]*$2\$" || fail "register $1 is not $2: $out"
}
expect 3 1
expect 4 255
expect 5 1
expect 7 1
expect 8 257
expect 16 1
expect 17 3
expect 18 "65534 (-2)"
expect 21 150
expect 22 28
expect 24 "65535 (-1)"
expect 26 98
expect 28 104
expect 29 92
expect 30 0
[ "$(echo "$out" | grep -c '^\[')" -eq 28 ] || fail "not 28 registers: $out"

# Register 0x1F lies between the status block and the display floors.
out=$(poll -t 4 -r 31 -c 1 "$DEV" 2>&1) && fail "unmapped register answered: $out"
echo "$out" | grep -qi 'illegal data address' || fail "no exception 02: $out"

# A write goes through and reads back.
out=$(poll -t 4 -r 7 "$DEV" 0 2>&1) || fail "display mode write: $out"
out=$(poll -t 4 -r 4 -c 1 "$DEV") || fail "current floor read: $out"
expect 4 1

# At 19200 bit/s the sensor (at 9600) does not hear the request.
out=$(timeout 10 mbpoll -m rtu -a 1 -b 19200 -P none -0 -1 -o 0.5 -t 4 -r 255 "$DEV" 2>&1) &&
    fail "answered at a foreign rate: $out"
echo "$out" | grep -qi 'timed out' || fail "no time-out at 19200: $out"

# SIGTERM ends the simulator and removes its entry.
stop
[ ! -e "$ENTRY" ] && [ ! -L "$ENTRY" ] || fail "entry $ENTRY left behind"

# Three sensors on one line: each answers with its own address, nobody for an absent one.
start --frozen --addresses 01-03
for address in 1 2 3; do
    out=$(timeout 10 mbpoll -m rtu -a $address -b 9600 -P none -0 -1 -o 0.5 -t 4 -r 3 -c 28 \
        "$DEV") || fail "status read of sensor $address: $out"
    expect 16 $address
done
out=$(timeout 10 mbpoll -m rtu -a 4 -b 9600 -P none -0 -1 -o 0.5 -t 4 -r 3 -c 28 "$DEV" 2>&1) &&
    fail "address 4, not on the line, answered: $out"
echo "$out" | grep -qi 'timed out' || fail "no time-out at address 4: $out"
stop

echo "PASS"
