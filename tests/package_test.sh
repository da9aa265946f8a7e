#!/bin/sh
# Unpacks the Debian package in the directory $1 (package_build.sh made it
# from the build tree $2) into a temporary root and runs the installed
# binary: the usage screen, status 1. The package's changelog must begin with
# the package's version. The browser page is in it exactly when the build has
# one.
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
