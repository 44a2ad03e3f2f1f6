#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator of the cross build, for CTest and for the
# test discovery. Usage: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
#
# The Wine prefix is the build's own, so the user's ~/.wine is left alone; Wine's menu builder
# is off so that nothing is written into the user's desktop menus, and Wine's debug chatter is
# off.
set -euo pipefail

if (($# < 2)); then
    echo "usage: $0 PREFIX PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi

export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# Console programs need no display; an X display that is set but unreachable would only slow
# Wine down.
unset DISPLAY WAYLAND_DISPLAY

# A new prefix is made once, before any program runs in it, and the server that made it is
# waited out, so that the server below is the one the programs use.
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [[ ! -f $WINEPREFIX/system.reg ]]; then
            echo "Making the Wine prefix $WINEPREFIX" >&2
            if ! wineboot --init </dev/null >"$WINEPREFIX.log" 2>&1; then
                cat "$WINEPREFIX.log" >&2
                exit 1
            fi
            wineserver --wait
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# A Wine server that outlives each program for half a minute spares every test the start of a
# new one (about 0.2 s a test instead of 2 s). Where one is running already, this only asks it.
wineserver --persistent=30 </dev/null >/dev/null 2>&1 || true

# Wine's own helper processes (services.exe and the like) inherit the program's output and
# live as long as the server: written straight to the caller's pipes, the output would keep
# CTest waiting for them. So it goes to files first and is passed on when the program ends,
# without the CRs of the program's text-mode line ends, so that the test discovery reads the
# test names as on Linux.
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT

run_under_wine() {
    status=0
    wine "$@" </dev/null >"$output" 2>"$errors" || status=$?
}

# Every program run here writes something before it can fail (a test program its banner). One
# that fails without a byte on either stream was not started by Wine, which now and then, on a
# loaded machine, gives up that way without saying why; it is started once more, and a second
# such failure is reported as it is.
run_under_wine "$@"
if ((status != 0)) && [[ ! -s $output && ! -s $errors ]]; then
    echo "wine-run: Wine ended $1 with status $status before it wrote anything; starting it again" >&2
    run_under_wine "$@"
fi
tr -d '\r' <"$output"
tr -d '\r' <"$errors" >&2
exit "$status"
