#!/bin/sh
# Builds the Debian package from the build tree given as $1 and checks it with
# lintian: no error and no warning. The informational tags are shown too.
set -u
build=$1
for tool in lintian cpack; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not available here"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || {
    cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/muralis_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package built"; cat "$work/cpack.log"; exit 1; }
# --allow-root: CI runs as root, and lintian only asks to be told.
lintian --allow-root --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$work/lintian.log"; then
    echo "lintian finds fault with $(basename "$deb") (status $status)"
    exit 1
fi
echo "lintian passes $(basename "$deb")"
