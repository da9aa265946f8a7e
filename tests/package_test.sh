#!/bin/sh
# Unpacks the Debian package in the directory $1 (package_build.sh made it
# from the build tree $2) into a temporary root and runs the installed
# binary: the usage screen, status 1. The package's changelog must begin with
# the package's version. The browser page is in it exactly when it was built.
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
# The browser page goes in when it was built (cmake/web_page.cmake), as it is.
page=$(sed -n 's/^MURALIS_WEB_PAGE:FILEPATH=//p' "$build/CMakeCache.txt")
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -n "$page" ] || page=$source_dir/build/web/muralis.html
if [ -f "$page" ]; then
    cmp "$page" "$work/root/usr/share/muralis/muralis.html" || {
        echo "the package's usr/share/muralis/muralis.html is not $page"; exit 1; }
elif [ -e "$work/root/usr/share/muralis" ]; then
    echo "usr/share/muralis in the package, but no page was built"; exit 1
fi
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
