#!/usr/bin/env bash
# Installs the Debian 12 packages the tool needs. `scripts/install-deps.sh run` installs only
# what building and running the tool and the virtual sensor take (scripts/run.sh); without an
# argument it installs those and everything the tests, the fuzzing, the cross-build for
# Windows under Wine and the Debian package take as well (scripts/test.sh).
# Only packages that are missing are installed, so a prepared machine is left alone.
set -euo pipefail

# Building and running the tool and the virtual sensor, and showing the window's texts.
run_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-charts-dev
    # Qt Charts' CMake package looks for Qt OpenGL, which qt6-charts-dev does not pull in.
    libqt6opengl6-dev
    fonts-wqy-microhei
)

# Testing, formatting, fuzzing, benchmarks, the Windows core under Wine, the Debian package.
test_packages=(
    clang-format git
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    socat mbpoll
    g++-mingw-w64-x86-64-posix googletest wine wine64
    dpkg-dev desktop-file-utils appstream librsvg2-bin
)

packages=("${run_packages[@]}")
if [[ ${1:-} != run ]]; then
    packages+=("${test_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
