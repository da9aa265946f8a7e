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
#      for byte;
#   5. Explorer's thumbnail handler, muralis_thumbnails.dll from the zip:
#      regsvr32 registers it for the current user, a test program finds and
#      uses it as the shell does and compares its bitmaps with the Linux
#      thumbnailer's PNG files (read by ImageMagick), and regsvr32 /u leaves
#      the user's classes as they were, also beside another program's .sna
#      keys; where another program's thumbnail handler has .sna, registering
#      refuses and changes nothing. Explorer itself does not run here.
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
    unzip=unzip libspng-dev=/usr/include/spng.h pkg-config=pkg-config imagemagick=/usr/bin/convert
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
# Many steps below are quiet (regsvr32 /s, reg with its output dropped):
# a step that fails says which it was.
trap 'echo "windows_tests.sh: line $LINENO failed: $BASH_COMMAND" >&2' ERR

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
imports=$(x86_64-w64-mingw32-objdump -p "$win/explorer/muralis_thumbnails.dll" |
    sed -n 's/.*DLL Name: //p' | sort)
for dll in $imports; do
    case "${dll,,}" in
        kernel32.dll | msvcrt.dll | shell32.dll | advapi32.dll | gdi32.dll | ole32.dll) ;;
        *) echo "muralis_thumbnails.dll needs $dll beside it"; exit 1 ;;
    esac
done
# The listing is read whole first: unzip writes it piece by piece, and a grep
# -q that stops at the match would end it with SIGPIPE, which pipefail counts
# as a failure.
contents=$(unzip -Z1 "$win/muralis-"*"-win64.zip")
grep -qx 'muralis-.*-win64/muralis\.exe' <<<"$contents" || { echo "no muralis.exe in the zip"; exit 1; }
grep -qx 'muralis-.*-win64/muralis_thumbnails\.dll' <<<"$contents" ||
    { echo "no muralis_thumbnails.dll in the zip"; exit 1; }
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

echo "== Explorer's thumbnail handler under wine (Explorer itself does not run here)"
handler="$root/build/win-thumbnails"
rm -rf "$handler"
mkdir -p "$handler/references" "$handler/zip"
# The DLL as the zip ships it.
unzip -q -j "$win/muralis-"*"-win64.zip" "*/muralis_thumbnails.dll" -d "$handler/zip"
dll="$handler/zip/muralis_thumbnails.dll"
# The Linux thumbnails of the samples, as PPM files by ImageMagick.
[ -x "$host/thumbnailer/muralis-thumbnailer" ] || { echo "no muralis-thumbnailer in $host"; exit 1; }
for snapshot in "$root"/examples/*.SNA; do
    name=$(basename "$snapshot" .SNA)
    for size in 128 256; do
        "$host/thumbnailer/muralis-thumbnailer" -s "$size" "$snapshot" "$handler/$name-$size.png"
        /usr/bin/convert "$handler/$name-$size.png" "ppm:$handler/references/$name-$size.ppm"
    done
done

classes='HKCU\Software\Classes'
thumbnail_key='ShellEx\{E357FCCD-A995-4576-B01F-234630154E96}'
other_handler='{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}'
class_key="$classes\CLSID\{7D2F015C-6810-4F36-A7E9-EAEF506B4386}"
# The current user's classes as a .reg file ("wine reg" prints its own
# messages: only the files and the exit codes count).
export_classes() { wine reg export "$classes" "$1" /y >/dev/null; }
same_classes() {
    export_classes "$handler/after.reg"
    cmp -s "$handler/before.reg" "$handler/after.reg" || {
        echo "$1: the user's classes changed:"
        diff <(iconv -f UTF-16LE -t UTF-8 "$handler/before.reg") \
            <(iconv -f UTF-16LE -t UTF-8 "$handler/after.reg") || true
        exit 1
    }
}
# Windows always has the key; a new wine prefix may not. What an earlier run
# that stopped half way may have left in the build's prefix goes first.
wine reg add "$classes" /f >/dev/null
for key in "$classes\.sna" "$classes\CLSID" "$classes\OtherEmulator.Snapshot" \
    'HKLM\Software\Classes\.sna'; do
    wine reg delete "$key" /f >/dev/null 2>&1 || true
done
export_classes "$handler/initial.reg"

# Registered into classes as they are, the handler draws the samples; then
# regsvr32 /u leaves the classes as they were.
export_classes "$handler/before.reg"
wine regsvr32 /s "$dll"
wine "$root/build/windows-test/tests/thumbnail_handler_check.exe" "$handler/references" \
    "$root"/examples/*.SNA
wine regsvr32 /u /s "$dll"
same_classes "regsvr32 /u"
echo "regsvr32 /u: the user's classes as before"

# Another program's .sna: its file type, a value and an empty ShellEx key
# stay as they were, and so does an empty CLSID key: unregistering removes
# only the keys that registering made.
wine reg add "$classes\.sna" /ve /d OtherEmulator.Snapshot /f >/dev/null
wine reg add "$classes\.sna" /v "Content Type" /d application/x-other-snapshot /f >/dev/null
wine reg add "$classes\.sna\ShellEx" /f >/dev/null
wine reg add "$classes\CLSID" /f >/dev/null
export_classes "$handler/before.reg"
wine regsvr32 /s "$dll"
wine reg query "$classes\.sna\\$thumbnail_key" | grep -q '{7D2F015C-6810-4F36-A7E9-EAEF506B4386}' ||
    { echo "not registered beside another program's .sna"; exit 1; }
wine regsvr32 /u /s "$dll"
same_classes "regsvr32 /u beside another program's .sna"
wine reg delete "$classes\.sna" /f >/dev/null
wine reg delete "$classes\CLSID" /f >/dev/null
echo "beside another program's .sna and empty keys: registered, and unregistered to the keys as before"

# Another program's thumbnail handler for .sna, for the extension or for
# the file type that .sna names, the user's or the machine's: registering
# fails and writes nothing, unregistering leaves it.
for place in "HKCU\Software\Classes\.sna" "HKLM\Software\Classes\.sna" \
    "HKCU\Software\Classes\OtherEmulator.Snapshot"; do
    wine reg add "$classes\.sna" /ve /d OtherEmulator.Snapshot /f >/dev/null
    wine reg add "$place\\$thumbnail_key" /ve /d "$other_handler" /f >/dev/null
    export_classes "$handler/before.reg"
    if wine regsvr32 /s "$dll"; then
        echo "registered over another program's thumbnail handler in $place"
        exit 1
    fi
    same_classes "a refused registration ($place)"
    wine regsvr32 /u /s "$dll"
    same_classes "regsvr32 /u with another program's handler ($place)"
    wine reg delete "$place" /f >/dev/null 2>&1 || true
    wine reg delete "$classes\.sna" /f >/dev/null 2>&1 || true
    echo "another program's handler in $place: registration refused, nothing changed"
done

# What is no longer ours stays. Another copy of the DLL registered since:
# unregistering this one changes nothing.
wine regsvr32 /s "$dll"
wine reg add "$class_key\InprocServer32" /ve /d 'C:\Tools\muralis_thumbnails.dll' /f >/dev/null
export_classes "$handler/before.reg"
wine regsvr32 /u /s "$dll"
same_classes "regsvr32 /u after another copy's registration"
# Another program's handler written over ours: unregistering removes the
# class and leaves that handler.
wine regsvr32 /s "$dll"
wine reg add "$classes\.sna\\$thumbnail_key" /ve /d "$other_handler" /f >/dev/null
wine regsvr32 /u /s "$dll"
wine reg query "$classes\.sna\\$thumbnail_key" /ve | grep -qF "$other_handler" ||
    { echo "regsvr32 /u removed another program's handler"; exit 1; }
if wine reg query "$class_key" >/dev/null 2>&1; then
    echo "regsvr32 /u left the class beside another program's handler"
    exit 1
fi
wine reg delete "$classes\.sna" /f >/dev/null
cp "$handler/initial.reg" "$handler/before.reg"
same_classes "the classes after every case"
echo "entries no longer ours: left by regsvr32 /u"
