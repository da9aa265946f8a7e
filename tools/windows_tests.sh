#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 and proves it under wine:
#   1. muralis.exe and its release zip as they ship (build/windows), with
#      the browser page that the build makes, or the one that
#      MURALIS_WEB_PAGE names; the program imports no DLL but the system's;
#   2. the unit tests, cross-built with warnings as errors
#      (build/windows-test), run under wine;
#   3. the host's end-to-end tests (build/test) run against the shipped
#      muralis.exe, the Windows-only cases included;
#   4. the sample pictures made by muralis.exe equal the Linux build's, byte
#      for byte.
# Nothing of wine is left running at the end.
# Usage: bash tools/windows_tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/ensure_packages.sh
source tools/web_tools.sh

ensure_packages g++=g++ cmake=cmake libgtest-dev=/usr/src/googletest/CMakeLists.txt \
    libgif-dev=/usr/include/gif_lib.h groff-base=groff \
    g++-mingw-w64-x86-64-posix=x86_64-w64-mingw32-g++-posix wine=wine wine64=/usr/lib/wine/wine64 \
    unzip=unzip
ensure_web_tools

jobs=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
win="$root/build/windows"
host="$root/build/test"

# A wine prefix of the build's own, without the .NET and HTML engines that
# a new prefix would offer to download; console programs only.
export WINEPREFIX="$root/build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

echo "== Cross build of the release and its zip (mingw-w64)"
rm -f "$win/muralis-"*"-win64.zip"
cmake --workflow --preset windows
imports=$(x86_64-w64-mingw32-objdump -p "$win/muralis.exe" | sed -n 's/.*DLL Name: //p' | sort)
for dll in $imports; do
    case "${dll,,}" in
        kernel32.dll | msvcrt.dll | shell32.dll) ;;
        *) echo "muralis.exe needs $dll beside it"; exit 1 ;;
    esac
done
# The listing is read whole first: unzip writes it piece by piece, and a grep
# -q that stops at the match would end it with SIGPIPE, which pipefail counts
# as a failure.
contents=$(unzip -Z1 "$win/muralis-"*"-win64.zip")
grep -qx 'muralis-.*-win64/muralis\.exe' <<<"$contents" || { echo "no muralis.exe in the zip"; exit 1; }
# The page that MURALIS_WEB_PAGE names (tools/run_tests.sh's), or else the
# one that the build made.
page=${MURALIS_WEB_PAGE:-$win/web/muralis.html}
unzip -p "$win/muralis-"*"-win64.zip" "*/muralis.html" | cmp -s - "$page" ||
    { echo "the zip's muralis.html is not the page of the build, $page"; exit 1; }

echo "== Starting wine (a new prefix takes a while)"
# One wine server for the whole run, started before anything else of wine
# (a server that runs already keeps its own settings). Left to itself it
# ends a few seconds after its last program and the next program starts a
# new one; the end-to-end tests, which start muralis.exe hundreds of times,
# once saw it end with status 1 and no output at all. A server that stays
# up takes away the race between a new program and an ending server.
mkdir -p "$WINEPREFIX"  # the server starts in it; wineboot fills it
wineserver -k >/dev/null 2>&1 || true
wineserver -p
wineboot -i >/dev/null 2>&1 || true

echo "== Unit tests, cross-built with warnings as errors, under wine"
cmake --workflow --preset windows-test

echo "== End-to-end tests against muralis.exe"
MURALIS_BINARY="$win/muralis.exe" MURALIS_TARGET=windows MURALIS_WRAPPER=wine \
    cmake --workflow --preset e2e

echo "== Sample pictures: muralis.exe against the Linux build"
pictures="$root/build/win-samples"
rm -rf "$pictures"
mkdir -p "$pictures/linux" "$pictures/windows"
(cd "$pictures/linux" && "$host/muralis" /d /dev/null "$root/examples/*.SNA" >/dev/null)
(cd "$pictures/windows" && wine "$win/muralis.exe" /d NUL "$root/examples/*.SNA" >/dev/null)
count=0
for gif in "$pictures/linux"/*.GIF; do
    cmp "$gif" "$pictures/windows/$(basename "$gif")"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no sample pictures made"; exit 1; }
[ "$(ls "$pictures/windows" | wc -l)" -eq "$count" ] || { echo "other pictures on Windows"; exit 1; }
echo "$count sample pictures identical"
