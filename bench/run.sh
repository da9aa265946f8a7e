#!/usr/bin/env bash
# Builds the conversion benchmark (Release), checks that every case's GIF
# decodes to the pixels of the giflib-written one and that its bytes match
# bench/golden.sha256, then prints one table: instructions per output pixel
# of a whole conversion (callgrind) for MURALIS and for the giflib-based
# converter, their ratio, the floor (the string-table work alone, see
# probe_floor.h), wall time (Google Benchmark, median of 9) and peak
# memory.
#
# Usage: bench/run.sh [CASE-REGEX]   the table, for the cases that match
#        bench/run.sh --smoke        build, then the tiny case once, and the
#                                    thumbnail benchmark's smoke run
#                                    (thumbnails.sh --smoke); for CI
# BUILD_DIR picks the build directory (default build/bench, the preset's).
set -euo pipefail
source "$(dirname "$0")/build_bench.sh"
if [ "${1:-}" = --smoke ]; then
    "$bin" --smoke
    exec bash "$root/bench/thumbnails.sh" --smoke
fi
filter=${1:-.}
ensure_packages valgrind=valgrind time=/usr/bin/time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/verify"
if ! "$bin" --verify "$work/verify" 2>"$work/verify.log"; then
    cat "$work/verify.log"
    exit 1
fi
if ! (cd "$work/verify" && sha256sum --quiet -c "$root/bench/golden.sha256"); then
    echo "The GIF bytes differ from bench/golden.sha256" >&2
    exit 1
fi
echo "All cases: same pixels as giflib, same bytes as bench/golden.sha256"

"$bin" --list | grep -E "^($filter)" >"$work/cases" || true
[ -s "$work/cases" ] || { echo "No case matches $filter" >&2; exit 1; }
names=$(cut -d' ' -f1 "$work/cases" | paste -sd'|')
"$bin" --benchmark_filter="^(muralis|giflib)/($names)\$" --benchmark_format=csv \
    --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    2>/dev/null >"$work/wall.csv"

# ms NAME: median wall time of one conversion in milliseconds
ms() {
    awk -F, -v n="\"$1_median\"" '$1 == n { printf "%.3f", $3 }' "$work/wall.csv"
}

# measure CASE IMPL: prints "instructions peak_kb growth_kb"
measure() {
    local dir=$work/$2
    mkdir -p "$dir"
    "$bin" --make "$1" "$2" "$dir"
    valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" \
        --toggle-collect="bench_convert_$2" "$bin" --one "$1" "$2" "$dir" >/dev/null 2>&1
    local ir
    ir=$(awk '/^totals:/ { print $2 }' "$dir/cg.out")
    /usr/bin/time -f "peak %M" -o "$dir/time" "$bin" --one "$1" "$2" "$dir" 2>"$dir/rss"
    local peak growth
    peak=$(awk '{ print $2 }' "$dir/time")
    growth=$(awk '/^maxrss_kb/ { print $3 - $2 }' "$dir/rss")
    echo "$ir $peak $growth"
}

# floor CASE: instructions of the string-table work alone (probe_floor.h)
floor() {
    local dir=$work/floor
    mkdir -p "$dir"
    "$bin" --make "$1" muralis "$dir"
    valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" \
        --toggle-collect=bench_probe_floor "$bin" --floor "$1" "$dir" >/dev/null 2>&1
    awk '/^totals:/ { print $2 }' "$dir/cg.out"
}

printf '%-18s %9s | %8s %8s %6s %7s | %9s %9s %6s | %12s %12s\n' case pixels \
    "ours" giflib ratio floor "ours ms" "giflib ms" ratio "ours KB" "giflib KB"
printf '%-18s %9s | %8s %8s %6s %7s | %9s %9s %6s | %12s %12s\n' "" "" \
    "Ir/px" "Ir/px" "" "Ir/px" "" "" "" "peak(+conv)" "peak(+conv)"
while read -r name width height; do
    pixels=$((width * height))
    read -r ir_m peak_m grow_m < <(measure "$name" muralis)
    read -r ir_g peak_g grow_g < <(measure "$name" giflib)
    ir_f=$(floor "$name")
    ms_m=$(ms "muralis/$name")
    ms_g=$(ms "giflib/$name")
    awk -v n="$name" -v p="$pixels" -v im="$ir_m" -v ig="$ir_g" -v if_="$ir_f" -v wm="$ms_m" \
        -v wg="$ms_g" -v pm="$peak_m" -v gm="$grow_m" -v pg="$peak_g" -v gg="$grow_g" 'BEGIN {
        printf "%-18s %9d | %8.2f %8.2f %6.3f %7.2f | %9.3f %9.3f %6.3f | %5d (+%4d) %5d (+%4d)\n",
            n, p, im / p, ig / p, im / ig, if_ / p, wm, wg, (wg > 0 ? wm / wg : 0), pm, gm, pg, gg }'
done <"$work/cases"
