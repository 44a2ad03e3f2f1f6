#!/usr/bin/env bash
# Installs the Debian 12 packages the tool needs. `scripts/install-deps.sh run` installs only
# what building and running the tool, the virtual sensor and the command-line program take
# (scripts/run.sh); without an argument it installs those and everything the tests, the
# fuzzing, the cross-build for Windows under Wine and the Debian package take as well
# (scripts/test.sh), and generates the one locale with a decimal comma that the tests run
# numbers under. Only what is missing is installed or generated, so a prepared machine is left
# alone.
set -euo pipefail

# Building and running the tool, the virtual sensor and veltrano-cli, and showing the
# window's texts: the Chinese font, Qt's Linguist tools that compile the English translation,
# and Qt's own Chinese for its dialogs and buttons.
run_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-charts-dev
    # Qt Charts' CMake package looks for Qt OpenGL, which qt6-charts-dev does not pull in.
    libqt6opengl6-dev
    qt6-l10n-tools qt6-tools-dev
    fonts-wqy-microhei qt6-translations-l10n
    # veltrano-cli monitor publishes to an MQTT broker through libmosquitto.
    libmosquitto-dev
)

# Testing, formatting, fuzzing, benchmarks, the Windows core under Wine, the Debian package.
test_packages=(
    clang-format git
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # The start-up benchmark times the window's mapping on an X server of its own.
    xvfb libxcb1-dev
    socat mbpoll
    # The monitor's tests run a real broker (plain, TLS, with passwords), subscribe with its
    # clients and make their certificates with openssl.
    mosquitto mosquitto-clients openssl
    locales
    g++-mingw-w64-x86-64-posix googletest wine wine64
    dpkg-dev desktop-file-utils appstream librsvg2-bin
)

everything=1
if [[ ${1:-} == run ]]; then
    everything=0
fi

packages=("${run_packages[@]}")
if ((everything)); then
    packages+=("${test_packages[@]}")
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

if ((!everything)); then
    exit 0
fi

# The tests write and read numbers while the C runtime is under a locale whose decimal
# separator is a comma; glibc has such a locale only once it is generated. locale -a spells
# it de_DE.utf8. The locale is enabled in /etc/locale.gen (where the locales package lists
# every locale, commented out) so that locale-gen keeps it when it runs again.
comma_locale="de_DE.UTF-8"
if ! locale -a 2>/dev/null | grep -qix "${comma_locale/UTF-8/utf8}"; then
    echo "Generating the locale ${comma_locale}"
    if grep -qE "^# *${comma_locale} UTF-8\$" /etc/locale.gen; then
        "${sudo_cmd[@]}" sed -i -E "s/^# *(${comma_locale} UTF-8)\$/\1/" /etc/locale.gen
    elif ! grep -qE "^${comma_locale} UTF-8\$" /etc/locale.gen; then
        echo "${comma_locale} UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo_cmd[@]}" locale-gen
fi
