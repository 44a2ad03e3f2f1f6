#!/usr/bin/env bash
# Checks the formatting, then builds everything (warnings are errors) and runs every test:
# first the normal build, then again under the address and undefined-behaviour sanitizers;
# then fuzzes the reply path, the codecs and the simulator for a minute each; then runs the
# core tests as Windows programs under Wine, and last builds and checks the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh

for preset in dev asan; do
    echo "=== ${preset} build ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

echo "=== fuzzing ==="
scripts/fuzz.sh
scripts/test-windows.sh
scripts/test-package.sh
