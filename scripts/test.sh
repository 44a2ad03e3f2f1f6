#!/usr/bin/env bash
# Checks the formatting, then builds everything (warnings are errors) and runs every test:
# first the normal build, then again under the address and undefined-behaviour sanitizers,
# then the core tests as Windows programs under Wine, and last the Debian package is built and
# checked.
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

scripts/test-windows.sh
scripts/test-package.sh
