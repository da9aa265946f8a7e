#!/usr/bin/env bash
# The page with a collection: builds the native program in Release (as
# bench/run.sh does) and the page (tools/build_web.sh), makes N snapshots
# and times the page converting them all, given at once through its file
# chooser, in Chromium, Firefox and WebKit, against the native program on
# the same files, with the memory of the browser's processes afterwards
# (bench/page_bench.mjs). Not a test: see doc/performance.md for the
# figures and the targets.
#
# Usage: bench/page.sh [N [ENGINE...]]   (default 300, all three engines)
# BUILD_DIR picks the native build directory (default build/bench);
# MURALIS_WEB_PAGE times another page (default build/web/muralis.html);
# MURALIS_PAGE_ORIGIN=http serves it from 127.0.0.1 instead of file://.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
[[ $build == /* ]] || build=$PWD/$build
source "$root/tools/ensure_packages.sh"
ensure_packages g++=g++ cmake=cmake libgif-dev=/usr/include/gif_lib.h \
    libbenchmark-dev=/usr/include/benchmark/benchmark.h chromium=chromium firefox-esr=firefox-esr \
    webkit2gtk-driver=WebKitWebDriver xvfb=xvfb-run xauth=xauth
(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" --target muralis -j 2 >/dev/null
bash "$root/tools/build_web.sh" >"$build/build_web.log" 2>&1 ||
    { cat "$build/build_web.log" >&2; exit 1; }
count=${1:-300}
shift || true
page=${MURALIS_WEB_PAGE:-$root/build/web/muralis.html}
echo "$(nproc) cores; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
node "$root/bench/page_bench.mjs" "$build/muralis" "$page" "$count" "$@"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
