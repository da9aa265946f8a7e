#!/usr/bin/env bash
# The thumbnails and the file type with the desktops' own machinery, from the
# Debian package that the test build made (build/test/package/, the
# debian_package_builds check), installed for the run with apt-get and
# removed again at the end unless muralis was installed before:
#   a. tumbler, Thunar's thumbnail service, under dbus-run-session, asked over
#      D-Bus (org.freedesktop.thumbnails.Thumbnailer1.Queue) for the sample
#      snapshots at normal (128) and large (256): each thumbnail in the cache
#      under the MD5 of its URI, with the reference's size and pixels (the
#      converter's GIF, `muralis /d /dev/null`, scaled down by
#      thumbnail_reference); a .SNA file that is no snapshot gets the Error
#      signal and no thumbnail;
#   b. GNOME's thumbnail factory (GnomeDesktop through python3-gi), which runs
#      the thumbnailer inside bubblewrap as GNOME Files does: the same;
#   c. the type by content: a snapshot renamed .bin is
#      application/x-vestra-snapshot; with a second MIME package claiming
#      *.sna by its glob alone, a .sna file without the signature has that
#      other type and the snapshots keep ours.
# HOME and the XDG folders are in a temporary folder; no display is needed.
# Usage: bash tools/desktop_tests.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
source tools/package_for_run.sh
ensure_packages 'tumbler=/usr/lib/*/tumbler-1/tumblerd' dbus=dbus-run-session \
    python3-gi=/usr/lib/python3/dist-packages/gi/__init__.py \
    'gir1.2-gnomedesktop-3.0=/usr/lib/*/girepository-1.0/GnomeDesktop-3.0.typelib' \
    'gir1.2-gdkpixbuf-2.0=/usr/lib/*/girepository-1.0/GdkPixbuf-2.0.typelib' \
    bubblewrap=bwrap shared-mime-info=update-mime-database
build=$(realpath "${1:-build/test}")
check=$PWD/tests/desktop/desktop_check.py
python=/usr/bin/python3
for tool in "$build/muralis" "$build/tests/thumbnail_reference"; do
    [ -x "$tool" ] || { echo "No $tool: build the test preset first"; exit 1; }
done

start_package_run "$build"
for f in /usr/bin/muralis-thumbnailer /usr/share/mime/packages/muralis.xml \
    /usr/share/thumbnailers/muralis.thumbnailer; do
    [ -f "$f" ] || { echo "The package installed no $f"; exit 1; }
done
thumbnailer=$(command -v muralis-thumbnailer)
[ "$thumbnailer" = /usr/bin/muralis-thumbnailer ] || {
    echo "muralis-thumbnailer on PATH is $thumbnailer, not the package's /usr/bin/muralis-thumbnailer"; exit 1; }
# The package's shared-mime-info trigger has updated the database.
grep -q '^application/x-vestra-snapshot' /usr/share/mime/types || {
    echo "/usr/share/mime knows no application/x-vestra-snapshot after the install"; exit 1; }
echo "   /usr/bin/muralis-thumbnailer, muralis.xml and muralis.thumbnailer installed; the MIME database knows the type"

# A user of our own: nothing of the machine's user is read or written.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share \
    XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_DIRS=/usr/local/share:/usr/share \
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The samples, one of them under a name that its URI escapes, and a .SNA
# file that is no snapshot; the reference thumbnails from the converter's GIF.
mkdir -p "$work/samples" "$work/gif" "$work/references"
cp examples/*.SNA "$work/samples/"
cp examples/TEXT.SNA "$work/samples/TEXT COPY.SNA"
head -c 4096 /dev/zero | tr '\0' 'x' >"$work/samples/NOTASNAP.SNA"
samples=()
for sna in "$work"/samples/*.SNA; do
    [ "$(basename "$sna")" = NOTASNAP.SNA ] && continue
    samples+=("$sna")
    name=$(basename "$sna"); name=${name%%.*}
    (cd "$work/gif" && "$build/muralis" /d /dev/null "$sna") >"$work/muralis.log" 2>&1 || {
        echo "muralis made no $name.GIF:"; cat "$work/muralis.log"; exit 1; }
    for size in 128 256; do
        "$build/tests/thumbnail_reference" "$work/gif/$name.GIF" $size "$work/references/$name-$size.ppm"
    done
done
echo "   references: ${#samples[@]} snapshots converted by muralis /d /dev/null, scaled down to 128 and 256 by thumbnail_reference"

# Each check prints a line "ok ..." or "FAILED ...", counted at the end.
status=0
run_check() {
    "$@" | tee -a "$work/checks.log"
    return "${PIPESTATUS[0]}"
}
echo "-- a. tumbler under dbus-run-session, asked over D-Bus"
run_check dbus-run-session -- "$python" "$check" tumbler "$work/references" "${samples[@]}" \
    --bad "$work/samples/NOTASNAP.SNA" 2>"$work/tumbler.log" || {
    status=1; echo "The session bus's and tumbler's messages:"; cat "$work/tumbler.log"; }

echo "-- b. GNOME's thumbnail factory, the thumbnailer inside bubblewrap"
run_check "$python" "$check" gnome "$work/references" "${samples[@]}" --bad "$work/samples/NOTASNAP.SNA" ||
    status=1

echo "-- c. The file type by content"
mkdir -p "$work/types"
cp examples/BARS.SNA "$work/types/BARS.bin"
cp examples/FINE.SNA "$work/types/FINE.sna"
head -c 49408 /dev/urandom >"$work/types/OTHER.sna"
run_check "$python" "$check" mime application/x-vestra-snapshot "$work/types/BARS.bin" "$work/types/FINE.sna" || status=1
echo "   without another package every .sna is ours by its glob, so the thumbnailer checks the signature:"
run_check "$python" "$check" mime application/x-vestra-snapshot "$work/types/OTHER.sna" || status=1
# Another machine's emulator claims *.sna by its glob alone, as Debian
# packages do; update-mime-database builds the cache of the user's folder.
mkdir -p "$XDG_DATA_HOME/mime/packages"
cat >"$XDG_DATA_HOME/mime/packages/other-emulator.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-other-machine-snapshot">
    <comment>another machine's snapshot</comment>
    <glob pattern="*.sna"/>
  </mime-type>
</mime-info>
EOF
update-mime-database "$XDG_DATA_HOME/mime"
echo "   with a second MIME package claiming *.sna by its glob alone ($XDG_DATA_HOME/mime/packages/other-emulator.xml):"
run_check "$python" "$check" mime application/x-other-machine-snapshot "$work/types/OTHER.sna" || status=1
run_check "$python" "$check" mime application/x-vestra-snapshot "$work/types/BARS.bin" "$work/types/FINE.sna" || status=1

passed=$(grep -c '^ok ' "$work/checks.log" || true)
failed=$(grep -c '^FAILED ' "$work/checks.log" || true)
# A helper that stopped without its FAILED line still fails the run.
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo "desktop: $passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
