#!/usr/bin/env bash
# Builds the Debian package of the tool and the virtual sensor, then checks it: it declares its
# dependencies, installs into a scratch root with the three programs, the desktop entry, the icons,
# the AppStream metainfo, the monitor's systemd unit and its example configuration, the desktop
# entry, the metainfo and the unit validate, and the installed programs start.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "=== Debian package ==="
cmake --preset package >/dev/null
cmake --build --preset package
rm -f build/package/veltrano_*.deb
cpack --preset package

app_id=com.veltrano.ServiceTool
debs=(build/package/veltrano_*.deb)
deb=${debs[0]}
passes=0
failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
        passes=$((passes + 1))
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

echo "--- $deb"
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 libqt6serialport6 libqt6charts6 qt6-qpa-plugins \
    fonts-wqy-microhei qt6-translations-l10n; do
    check "depends on $package" grep -qE "(^|, )$package( |,|$)" <<<"$depends"
done
check "suggests mosquitto-clients" \
    grep -qE "(^|, )mosquitto-clients( |,|$)" <<<"$(dpkg-deb --field "$deb" Suggests)"

root=$(mktemp -d "${TMPDIR:-/tmp}/veltrano-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
if [[ $(id -u) -eq 0 ]]; then
    # A real install, into a dpkg database of the scratch root's own; the dependencies are
    # those of the machine, not of the empty root.
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    if ! dpkg --root="$root" --log="$root/dpkg.log" --force-depends --install "$deb" \
        >"$root/install.log" 2>&1; then
        cat "$root/install.log" >&2
        exit 1
    fi
    echo "--- installed files (dpkg -L):"
    dpkg --root="$root" --listfiles veltrano |
        grep -E '/bin/|/applications/|/icons/.*\.|/metainfo/|/man1/|/veltrano/|/systemd/system/.'
else
    # Without root dpkg cannot install anywhere: the files are unpacked as dpkg would.
    dpkg-deb --extract "$deb" "$root"
    echo "--- packaged files:"
    dpkg-deb --contents "$deb" |
        grep -E '/bin/|/applications/|/icons/.*\.|/metainfo/|/man1/|/veltrano/|/systemd/system/.'
fi

desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
check "usr/bin/veltrano" test -x "$root/usr/bin/veltrano"
check "usr/bin/sensor-sim" test -x "$root/usr/bin/sensor-sim"
check "usr/bin/veltrano-cli" test -x "$root/usr/bin/veltrano-cli"
manual=$root/usr/share/man/man1/veltrano-cli.1.gz
check "manual page of veltrano-cli" test -f "$manual"
# The command's entry in COMMANDS and the section on what it publishes.
documents_monitor() {
    local page
    page=$(zcat "$manual")
    grep -q '^\\fBmonitor\\fR' <<<"$page" && grep -qx '\.SH TOPICS' <<<"$page"
}
check "manual page documents monitor" documents_monitor
check "desktop entry" test -f "$desktop"
check "scalable icon" test -f "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
check "256x256 icon" test -f "$root/usr/share/icons/hicolor/256x256/apps/$app_id.png"
curves_module=$(find "$root/usr/lib" -path '*/veltrano/libveltrano_curves_window.so' | head -n 1)
check "curves window module" test -f "$curves_module"
# Qt Charts is loaded with the curves window, not at every start.
check "veltrano starts without Qt Charts" bash -c "! ldd '$root/usr/bin/veltrano' | grep -q libQt6Charts"
check "AppStream metainfo" test -f "$metainfo"
check "desktop entry validates" desktop-file-validate "$desktop"
check "metainfo validates" appstreamcli validate --no-net "$metainfo"
check "desktop entry starts veltrano" grep -qx 'Exec=veltrano' "$desktop"
check "desktop entry names the icon" grep -qx "Icon=$app_id" "$desktop"
quietly() { "$@" >/dev/null; }
check "sensor-sim starts" quietly "$root/usr/bin/sensor-sim" --help
check "veltrano-cli starts" quietly "$root/usr/bin/veltrano-cli" --help
# No display is needed: the program runs on Qt Core alone.
check "veltrano-cli needs no widgets" bash -c "! ldd '$root/usr/bin/veltrano-cli' | grep -q libQt6Widgets"

# veltrano-cli monitor as a service. The unit goes where Debian 12's systemd reads packaged units
# (/usr/lib/systemd/system, also /lib/systemd/system where /usr is merged).
unit=$root/usr/lib/systemd/system/veltrano-monitor@.service
check "systemd unit veltrano-monitor@.service" test -f "$unit"
check "unit starts the monitor with the port's configuration" grep -qx \
    'ExecStart=/usr/bin/veltrano-cli monitor --config /etc/veltrano/monitor-%i.conf' "$unit"
check "example configuration of the monitor" \
    test -f "$root/usr/share/doc/veltrano/examples/monitor.conf.example"
# systemd-analyze verify loads an instance of the unit as systemd would, offline, in a root of
# its own: the packaged unit and veltrano-cli, and the host's targets and slices that every
# service is ordered after (sysinit.target, network-online.target, ...). It needs no running
# systemd. A plain unit in the same root is verified first: where even that fails (a
# systemd-analyze too old for --root, a sandbox that denies what it needs) the check is skipped
# rather than failed. Any message at all, an unknown key's warning included, fails it.
unit_root=$root/unit-check
unit_dir=$unit_root/usr/lib/systemd/system
mkdir -p "$unit_dir" "$unit_root/usr/bin"
cp "$unit" "$unit_dir/"
cp "$root/usr/bin/veltrano-cli" "$unit_root/usr/bin/"
cp -L /lib/systemd/system/*.target /lib/systemd/system/*.slice "$unit_dir/" 2>/dev/null || true
printf '[Service]\nExecStart=/usr/bin/veltrano-cli --help\n' >"$unit_dir/veltrano-plain.service"
verify_unit() {
    local output
    output=$(systemd-analyze verify --man=no --root="$unit_root" "$1" 2>&1) && [[ -z $output ]] ||
        { printf '%s\n' "$output" >&2; return 1; }
}
if ! command -v systemd-analyze >/dev/null; then
    echo "skipped: systemd-analyze verify of the unit (no systemd-analyze here)"
elif ! verify_unit veltrano-plain.service 2>/dev/null; then
    echo "skipped: systemd-analyze verify of the unit (it cannot verify even a plain unit here)"
else
    check "systemd-analyze verify accepts veltrano-monitor@ttyUSB0" \
        verify_unit veltrano-monitor@ttyUSB0.service
fi
# libmosquitto1 comes from dpkg-shlibdeps once veltrano-cli links it, as the monitor does.
if ldd "$root/usr/bin/veltrano-cli" | grep -q libmosquitto; then
    check "depends on libmosquitto1" grep -qE "(^|, )libmosquitto1( |,|$)" <<<"$depends"
else
    echo "skipped: depends on libmosquitto1 (this veltrano-cli does not link libmosquitto)"
fi

# The window has no way to close itself: still running after a few seconds is a start. Its
# remembered setup goes into the scratch root.
window_stays_up() {
    local status=0
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config" \
        timeout 3 "$root/usr/bin/veltrano" "$@" >/dev/null 2>&1 || status=$?
    [[ $status -eq 124 ]]
}
mkdir -m 700 "$root/run"
check "veltrano starts (offscreen)" window_stays_up
check "veltrano starts in English" window_stays_up --language en
check "veltrano remembers the language" grep -qx 'language=en' "$root/config/veltrano/veltrano.conf"
check "veltrano refuses an unknown language" \
    bash -c "QT_QPA_PLATFORM=offscreen '$root/usr/bin/veltrano' --language fr 2>/dev/null; [[ \$? -eq 2 ]]"
check "Qt's Chinese is there for the Chinese window" \
    test -f /usr/share/qt6/translations/qtbase_zh_CN.qm

echo "Package: $passes passed, $failures failed"
((failures == 0))
