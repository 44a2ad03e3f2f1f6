#!/usr/bin/env bash
# Cross-builds the toolkit-free core and its tests for 64-bit Windows with MinGW-w64 and runs
# the tests as Windows programs under Wine (warnings are errors, any failure fails).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/windows-cross
stop_wine_server() {
    # The server of the build's own Wine prefix only; it would end by itself a little later.
    if [[ -d $build/wine-prefix ]]; then
        WINEPREFIX="$PWD/$build/wine-prefix" wineserver -k 2>/dev/null || true
    fi
}
trap stop_wine_server EXIT

echo "=== windows-cross build (core tests under Wine) ==="
cmake --preset windows-cross >/dev/null
cmake --build --preset windows-cross
ctest --preset windows-cross
