#!/bin/sh
# Unpacks the Debian package in the directory $1 (package_build.sh made it
# from the build tree $2) into a temporary root and runs the installed
# binary: the usage screen, status 1. The package's changelog must begin with
# the package's version. The browser page is in it exactly when the build has
# one; so are the thumbnailer, its manual page, the file type
# (share/mime/packages/muralis.xml) and the key file
# (share/thumbnailers/muralis.thumbnailer), as in the sources, but never a
# MIME cache: Debian's shared-mime-info makes that from its trigger.
set -u
build=$2
if ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "SKIPPED: dpkg-deb is not available here"
    exit 77
fi
deb=$(ls "$1"/muralis_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package in $1"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb --field "$deb" Package Version Architecture Maintainer Depends Section Description
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/muralis usr/share/man/man1/muralis.1.gz usr/share/doc/muralis/copyright \
    usr/share/doc/muralis/changelog.gz; do
    [ -f "$work/root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
# The browser page goes in, as it is, exactly when the build has one
# (cmake/web_page.cmake): the one it made or the one it was given.
page=$(sed -n 's/^MURALIS_INSTALLED_WEB_PAGE:INTERNAL=//p' "$build/CMakeCache.txt")
if [ -n "$page" ]; then
    cmp "$page" "$work/root/usr/share/muralis/muralis.html" || {
        echo "the package's usr/share/muralis/muralis.html is not $page"; exit 1; }
    echo "the package holds the browser page $page"
elif [ -e "$work/root/usr/share/muralis" ]; then
    echo "usr/share/muralis in the package, but the build has no page"; exit 1
else
    echo "no browser page in this build, none in the package"
fi
# The thumbnailer and what names it to the file managers go in exactly when
# the build has the thumbnailer (thumbnailer/CMakeLists.txt).
source_dir=$(sed -n 's/^muralis_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")
thumbnailer_files="usr/bin/muralis-thumbnailer usr/share/man/man1/muralis-thumbnailer.1.gz
    usr/share/mime/packages/muralis.xml usr/share/thumbnailers/muralis.thumbnailer"
if [ -x "$build/thumbnailer/muralis-thumbnailer" ]; then
    for f in $thumbnailer_files; do
        [ -f "$work/root/$f" ] || { echo "missing in the package: $f"; exit 1; }
    done
    cmp "$source_dir/thumbnailer/muralis.xml" "$work/root/usr/share/mime/packages/muralis.xml" || {
        echo "the package's muralis.xml is not the one of the sources"; exit 1; }
    cmp "$source_dir/thumbnailer/muralis.thumbnailer" \
        "$work/root/usr/share/thumbnailers/muralis.thumbnailer" || {
        echo "the package's muralis.thumbnailer is not the one of the sources"; exit 1; }
    echo "the package holds the thumbnailer, its manual page, the file type and the key file"
    "$work/root/usr/bin/muralis-thumbnailer" --version >"$work/out" 2>&1 || {
        echo "muralis-thumbnailer --version failed:"; cat "$work/out"; exit 1; }
    "$work/root/usr/bin/muralis-thumbnailer" -s 128 "$source_dir/examples/TEXT.SNA" "$work/text.png" \
        >"$work/out" 2>&1 || { echo "muralis-thumbnailer made no thumbnail:"; cat "$work/out"; exit 1; }
    [ "$(head -c 8 "$work/text.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || {
        echo "the packaged muralis-thumbnailer wrote no PNG file"; exit 1; }
    echo "the packaged muralis-thumbnailer writes a PNG thumbnail"
else
    for f in $thumbnailer_files; do
        [ ! -e "$work/root/$f" ] || { echo "$f in the package, but the build has no thumbnailer"; exit 1; }
    done
    echo "no thumbnailer in this build, none in the package"
fi
# What update-mime-database writes never goes in: only the XML of packages/.
unwanted=$(find "$work/root/usr/share/mime" -mindepth 1 ! -path '*/mime/packages' \
    ! -path '*/mime/packages/*.xml' 2>/dev/null)
[ -z "$unwanted" ] || { echo "a MIME cache in the package: $unwanted"; exit 1; }
version=$(dpkg-deb --field "$deb" Version)
entry=$(gzip -dc "$work/root/usr/share/doc/muralis/changelog.gz" | head -n 1)
case $entry in
    "muralis ($version) "*) ;;
    *) echo "the changelog's first entry is not version $version: $entry"; exit 1 ;;
esac
"$work/root/usr/bin/muralis" >"$work/out" 2>&1
status=$?
if [ "$status" -ne 1 ]; then echo "exit status $status, expected 1"; exit 1; fi
head -n 3 "$work/out" | grep -q "^Usage: " || { echo "no usage screen:"; cat "$work/out"; exit 1; }
echo "package $(basename "$deb") installs and runs"
