#!/usr/bin/env bash
# Installs the Debian 12 packages the tool needs to build, test and show its window, to
# cross-build its core for Windows and run that under Wine, and to build its Debian package.
# Only packages that are missing are installed, so a prepared machine is left alone.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config clang-format git
    clang libclang-rt-14-dev
    qt6-base-dev qt6-serialport-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    socat mbpoll
    fonts-wqy-microhei
    g++-mingw-w64-x86-64-posix googletest wine wine64
    dpkg-dev desktop-file-utils appstream librsvg2-bin
)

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
