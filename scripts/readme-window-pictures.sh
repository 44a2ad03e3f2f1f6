#!/usr/bin/env bash
# Makes docs/window-zh.png and docs/window-en.png, the README's pictures of the main window in
# Chinese and in English: the tool sends a floor table to the virtual sensor, reads it back and
# polls the travelling car for a few seconds (SECONDS, default 20), then draws its window once
# in each language. Offscreen: no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

cmake --preset dev >/dev/null
cmake --build --preset dev --target readme_window_pictures
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/qt/screens/Desktop.json" \
    build/dev/tests/readme_window_pictures "$PWD/docs" "$seconds"
