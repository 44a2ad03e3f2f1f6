#!/usr/bin/env bash
# Installs the Debian 12 packages the tool needs to build, test and show its window, to
# cross-build its core for Windows and run that under Wine, and to build its Debian package,
# and generates the one locale with a decimal comma that the tests run numbers under.
# Only what is missing is installed or generated, so a prepared machine is left alone.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config clang-format git
    clang libclang-rt-14-dev
    qt6-base-dev qt6-serialport-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    socat mbpoll
    locales
    fonts-wqy-microhei
    g++-mingw-w64-x86-64-posix googletest wine wine64
    dpkg-dev desktop-file-utils appstream librsvg2-bin
)

# The tests write and read numbers while the C runtime is under a locale whose decimal
# separator is a comma; glibc has such a locale only once it is generated.
comma_locale="de_DE.UTF-8"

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

# locale -a spells it de_DE.utf8. The locale is enabled in /etc/locale.gen (where the locales
# package lists every locale, commented out) so that locale-gen keeps it when it runs again.
if ! locale -a 2>/dev/null | grep -qix "${comma_locale/UTF-8/utf8}"; then
    echo "Generating the locale ${comma_locale}"
    if grep -qE "^# *${comma_locale} UTF-8\$" /etc/locale.gen; then
        "${sudo_cmd[@]}" sed -i -E "s/^# *(${comma_locale} UTF-8)\$/\1/" /etc/locale.gen
    elif ! grep -qE "^${comma_locale} UTF-8\$" /etc/locale.gen; then
        echo "${comma_locale} UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo_cmd[@]}" locale-gen
fi
