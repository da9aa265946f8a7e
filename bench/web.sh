#!/usr/bin/env bash
# The WebAssembly module against the native program: builds both (the native
# one in Release, as bench/run.sh does; the module with tools/build_web.sh),
# makes the benchmark's snapshots and prints the median wall time of each
# case both ways and their ratio (bench/web_bench.mjs), then the sizes of
# the module and of the page.
#
# Usage: bench/web.sh [CASE-REGEX] [REPETITIONS]   (default: all cases, 9)
# BUILD_DIR picks the native build directory (default build/bench).
set -euo pipefail
source "$(dirname "$0")/build_bench.sh"
bash "$root/tools/build_web.sh" >"$build/build_web.log" 2>&1 ||
    { cat "$build/build_web.log" >&2; exit 1; }
filter=${1:-.}
repetitions=${2:-9}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" --list | grep -E "^($filter)" >"$work/list" || true
[ -s "$work/list" ] || { echo "No case matches $filter" >&2; exit 1; }
while read -r name width height; do
    "$bin" --make "$name" muralis "$work"
    echo "$name $width $height $("$bin" --args "$name")"
done <"$work/list" >"$work/cases"

node "$root/bench/web_bench.mjs" "$build/muralis" "$root/build/web/muralis.mjs" "$work" "$repetitions"

# The GIFs of the native program, which web_bench.mjs compared with run()'s,
# against the benchmark's golden hashes.
(cd "$work" && grep -F -f <(sed 's/ .*//; s/\//_/g; s/$/.GIF/' "$work/list") \
    "$root/bench/golden.sha256" | sha256sum --quiet -c -) ||
    { echo "The GIF bytes differ from bench/golden.sha256" >&2; exit 1; }
echo "The same GIFs: bench/golden.sha256"

size() { wc -c <"$1" | tr -d ' '; }
gz() { gzip -9c "$1" | wc -c | tr -d ' '; }
module=$root/build/web/muralis.mjs
echo "muralis.mjs: $(size "$module") bytes ($(gz "$module") gzipped)"
page=$root/build/web/muralis.html
[ -f "$page" ] && echo "muralis.html: $(size "$page") bytes ($(gz "$page") gzipped)"
exit 0
