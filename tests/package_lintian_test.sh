#!/bin/sh
# Checks the Debian package in the directory $1 (package_build.sh made it)
# with lintian: no error and no warning. The informational tags are shown
# too.
set -u
if ! command -v lintian >/dev/null 2>&1; then
    echo "SKIPPED: lintian is not available here"
    exit 77
fi
deb=$(ls "$1"/muralis_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package in $1"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# --allow-root: CI runs as root, and lintian only asks to be told.
lintian --allow-root --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$work/lintian.log"; then
    echo "lintian finds fault with $(basename "$deb") (status $status)"
    exit 1
fi
echo "lintian passes $(basename "$deb")"
