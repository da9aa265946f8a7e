#!/bin/sh
# Builds the Debian package of the build tree $2 with cpack ($1) into the
# directory $3, once for the package tests that use it.
set -u
cpack=$1
build=$2
out=$3
if ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "SKIPPED: dpkg-deb is not available here"
    exit 77
fi
rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/muralis_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package built"; cat "$out/cpack.log"; exit 1; }
echo "built $(basename "$deb")"
