#!/usr/bin/env bash
# Makes docs/live-curves.png, the README's picture of the window "实时曲线": the tool polls the
# virtual sensor's travelling car for a few minutes (SECONDS, default 180) and saves the charts
# with its own "导出图片…". Runs on a virtual X display (Xvfb) when there is one to start,
# offscreen otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}

cmake --preset dev >/dev/null
cmake --build --preset dev --target readme_picture
picture=$PWD/docs/live-curves.png
if command -v xvfb-run >/dev/null; then
    xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" \
        build/dev/tests/readme_picture "$picture" "$seconds"
else
    QT_QPA_PLATFORM=offscreen build/dev/tests/readme_picture "$picture" "$seconds"
fi
