#!/usr/bin/env bash
# The screenshot of a real file manager in the README
# (doc/gallery/file-manager.png): Thunar under Xvfb showing a folder of the
# sample snapshots with the thumbnails that tumbler made through
# muralis-thumbnailer. The Debian package of the build tree (default
# build/test, whose test suite makes it in package/) is installed for the
# while, and removed again unless muralis was installed before; HOME and the
# XDG folders are in a temporary folder.
# Besides the four samples, STRIP.SNA shows a split screen's strip.
# Usage: bash tools/file_manager_screenshot.sh [BUILD_DIR] [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
source tools/package_for_run.sh
ensure_packages thunar=thunar 'tumbler=/usr/lib/*/tumbler-1/tumblerd' dbus=dbus-run-session \
    xvfb=xvfb-run xauth=xauth imagemagick=import xfconf=xfconf-query
build=$(realpath "${1:-build/test}")
output=$(realpath -m "${2:-doc/gallery/file-manager.png}")
start_package_run "$build"

# The environment is set before dbus-run-session: the bus and the tumbler it
# starts take theirs from it, and would otherwise find no key file.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share \
    XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_DIRS=/usr/local/share:/usr/share \
    NO_AT_BRIDGE=1
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME/Snapshots" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp examples/*.SNA "$HOME/Snapshots/"
# And a split screen's snapshot as it often comes: TEXT.SNA with 4 character
# rows displayed (CRTC register 6, at offset 0x49), a 320 x 32 strip that
# stays a strip in its thumbnail.
cp examples/TEXT.SNA "$HOME/Snapshots/STRIP.SNA"
printf '\004' | dd of="$HOME/Snapshots/STRIP.SNA" bs=1 seek=$((0x49)) conv=notrunc status=none

cat >"$work/shoot.sh" <<'EOF'
set -eu
set_property() { xfconf-query -c thunar -p "$1" -n -t "$2" -s "$3"; }
set_property /misc-thumbnail-mode string THUNAR_THUMBNAIL_MODE_ALWAYS
set_property /last-view string ThunarIconView
set_property /last-icon-view-zoom-level string THUNAR_ZOOM_LEVEL_200_PERCENT
set_property /last-window-width int 900
set_property /last-window-height int 520
set_property /last-show-hidden bool false
# The first Thunar asks tumbler for the thumbnails once the folder is shown,
# and asks many times over at once: tumbler's cache can then report a
# failure for a file whose thumbnail it did save, and that Thunar keeps the
# plain icon. Wait until each snapshot has its thumbnail in the cache (under
# the MD5 of its URI; the names need no escapes), 60 s at most, end it, and
# take the picture of a second Thunar, which finds them there.
thunar "$1" >"$3" 2>&1 &
thunar_pid=$!
sleep 3
for attempt in $(seq 60); do
    missing=0
    for sna in "$1"/*.SNA; do
        sum=$(printf 'file://%s' "$sna" | md5sum | cut -d' ' -f1)
        [ -f "$XDG_CACHE_HOME/thumbnails/large/$sum.png" ] || [ -f "$XDG_CACHE_HOME/thumbnails/normal/$sum.png" ] ||
            missing=$((missing + 1))
    done
    [ "$missing" -eq 0 ] && break
    sleep 1
done
sleep 2
kill "$thunar_pid" 2>/dev/null || true
wait "$thunar_pid" 2>/dev/null || true
thunar "$1" >>"$3" 2>&1 &
thunar_pid=$!
sleep 8
# Stripped of its time stamps, so that the same screen gives the same file.
import -window root -strip "$2"
kill "$thunar_pid" 2>/dev/null || true
wait "$thunar_pid" 2>/dev/null || true
EOF
dbus-run-session -- xvfb-run -a -s "-screen 0 900x520x24" \
    bash "$work/shoot.sh" "$HOME/Snapshots" "$work/shot.png" "$work/thunar.log" >"$work/session.log" 2>&1 || {
    cat "$work/session.log" "$work/thunar.log"; exit 1; }
# Every snapshot has its thumbnail, or the picture would not show them.
missing=()
for sna in "$HOME"/Snapshots/*.SNA; do
    sum=$(printf 'file://%s' "$sna" | md5sum | cut -d' ' -f1)
    [ -f "$XDG_CACHE_HOME/thumbnails/large/$sum.png" ] || [ -f "$XDG_CACHE_HOME/thumbnails/normal/$sum.png" ] ||
        missing+=("$(basename "$sna")")
done
[ ${#missing[@]} -eq 0 ] || {
    echo "No thumbnail for ${missing[*]}:"; cat "$work/session.log" "$work/thunar.log"; exit 1; }
echo "tumbler made the thumbnail of every snapshot in the folder for Thunar"
mkdir -p "$(dirname "$output")"
cp "$work/shot.png" "$output"
echo "wrote $output"
