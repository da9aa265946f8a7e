#!/usr/bin/env bash
# The thumbnailer's speed and memory: builds muralis and muralis-thumbnailer
# in Release (the bench preset, with the thumbnailer) and times the whole
# process of `muralis-thumbnailer -s SIZE` on the four samples and on two
# large screens (bench/thumbnail_screens.cpp) at 128 and 256, side by side
# with `gdk-pixbuf-thumbnailer -s SIZE`, GNOME's thumbnailer for pictures,
# making the thumbnail of the same screen from the GIF that
# `muralis /d /dev/null` writes. Each tool runs once first under
# /usr/bin/time for its peak resident size, then RUNS times in turn with the
# other (3 times where one run takes over a second); the table gives the
# median wall time and processor time of a run. Then the time a folder of
# FILES snapshots takes to get all its normal (128) thumbnails from tumbler
# over D-Bus (bench/tumbler_queue.py), and the same folder as the GIFs
# through tumbler's own picture thumbnailer. Not a test: see
# doc/performance.md for the figures and the target.
#
# Usage: bench/thumbnails.sh [RUNS [FILES]]   (default 11 runs, 3000 files)
#        bench/thumbnails.sh --smoke          one sample once, eight files
#                                             through tumbler (for CI)
# BUILD_DIR picks the build directory (default build/bench, the preset's).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
[[ $build == /* ]] || build=$PWD/$build
source "$root/tools/ensure_packages.sh"
ensure_packages g++=g++ cmake=cmake libgif-dev=/usr/include/gif_lib.h \
    libbenchmark-dev=/usr/include/benchmark/benchmark.h pkg-config=pkg-config \
    libspng-dev=/usr/include/spng.h libgdk-pixbuf2.0-bin=gdk-pixbuf-thumbnailer time=/usr/bin/time \
    tumbler='/usr/lib/*/tumbler-1/tumblerd' dbus=dbus-run-session python3-gi='/usr/lib/python3/dist-packages/gi' \
    shared-mime-info=update-mime-database

smoke=false
if [ "${1:-}" = --smoke ]; then
    smoke=true
    runs=1 files=8 sizes=(128)
else
    runs=${1:-11} files=${2:-3000} sizes=(128 256)
fi

(cd "$root" && cmake --preset bench -B "$build" -DMURALIS_BUILD_THUMBNAILER=ON >/dev/null)
cmake --build "$build" --target muralis muralis-thumbnailer thumbnail_screens -j 2 >/dev/null
muralis=$build/muralis
thumbnailer=$build/thumbnailer/muralis-thumbnailer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/screens" "$work/out"
cp "$root"/examples/*.SNA "$work/screens/"
if $smoke; then
    rm "$work/screens"/{BARS,FINE,WIDE}.SNA
else
    "$build/bench/thumbnail_screens" "$work/screens"
fi
(cd "$work/screens" && "$muralis" /d /dev/null '*.SNA' >/dev/null)

# The width and height of a PNG file, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}

# once LOG COMMAND...: runs it, adds a line to LOG: its wall time and its
# processor time (user and system, as bash's time gives them, to the
# millisecond), both in microseconds. The processor time suffers less from
# other work on the machine.
once() {
    local log=$1 t0 t1 user system
    shift
    t0=$EPOCHREALTIME
    { time "$@" >/dev/null 2>&1; } 2>"$work/cpu" || { echo "failed: $*" >&2; exit 1; }
    t1=$EPOCHREALTIME
    read -r user system <"$work/cpu"
    echo "$((${t1/./} - ${t0/./})) $((10#${user/./} * 1000 + 10#${system/./} * 1000))" >>"$log"
}

# median_ms LOG COLUMN: the median of that column of LOG, in milliseconds.
median_ms() {
    awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}

TIMEFORMAT='%3U %3S'
echo "$(nproc) cores; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-9s %11s %4s | %8s %8s %6s | %8s %8s %6s | %8s %8s\n' screen pixels size "ours ms" \
    "gdk ms" ratio "ours CPU" "gdk CPU" ratio "ours KB" "gdk KB"
for snapshot in "$work"/screens/*.SNA; do
    name=$(basename "$snapshot" .SNA)
    gif=${snapshot%.SNA}.GIF
    dims=$(od -An -tu1 -j6 -N4 "$gif" | awk '{ printf "%d %d", $1 + $2 * 256, $3 + $4 * 256 }')
    read -r width height <<<"$dims"
    for size in "${sizes[@]}"; do
        ours=$work/out/$name.$size.ours.png gdk=$work/out/$name.$size.gdk.png
        /usr/bin/time -f %M -o "$work/ours.kb" "$thumbnailer" -s "$size" "$snapshot" "$ours"
        t0=$EPOCHREALTIME
        /usr/bin/time -f %M -o "$work/gdk.kb" gdk-pixbuf-thumbnailer -s "$size" "$gif" "$gdk"
        t1=$EPOCHREALTIME
        if [ "$(png_size "$ours")" != "$(png_size "$gdk")" ]; then
            echo "$name at $size: ours is $(png_size "$ours"), gdk-pixbuf's $(png_size "$gdk")" >&2
            exit 1
        fi
        n=$runs
        ((${t1/./} - ${t0/./} < 1000000)) || n=$((runs < 3 ? runs : 3))
        rm -f "$work/ours.us" "$work/gdk.us"
        for ((i = 0; i < n; i++)); do
            once "$work/ours.us" "$thumbnailer" -s "$size" "$snapshot" "$ours"
            once "$work/gdk.us" gdk-pixbuf-thumbnailer -s "$size" "$gif" "$gdk"
        done
        mo=$(median_ms "$work/ours.us" 1) mg=$(median_ms "$work/gdk.us" 1)
        co=$(median_ms "$work/ours.us" 2) cg=$(median_ms "$work/gdk.us" 2)
        awk -v n="$name" -v p="$width x $height" -v s="$size" -v mo="$mo" -v mg="$mg" -v co="$co" \
            -v cg="$cg" -v ko="$(cat "$work/ours.kb")" -v kg="$(cat "$work/gdk.kb")" 'BEGIN {
            printf "%-9s %11s %4d | %8.1f %8.1f %6.3f | %8.1f %8.1f %6.3f | %8d %8d\n",
                n, p, s, mo, mg, mo / mg, co, cg, (cg > 0 ? co / cg : 0), ko, kg }'
    done
done

# tumbler FOLDER MIME-TYPE: the folder's normal thumbnails through tumbler,
# under a session bus of its own, with HOME and the XDG folders in a fresh
# temporary folder where the key file names the built thumbnailer. Prints tumbler_queue.py's line and the thumbnails made.
tumbler() {
    local desktop exec=$thumbnailer
    desktop=$(mktemp -d -p "$work")
    mkdir -p "$desktop"/{home,cache,config,data/mime/packages,data/thumbnailers}
    cp "$root/thumbnailer/muralis.xml" "$desktop/data/mime/packages/"
    update-mime-database "$desktop/data/mime" 2>/dev/null
    sed -e "s|^TryExec=.*|TryExec=$exec|" -e "s|^Exec=muralis-thumbnailer|Exec=$exec|" \
        "$root/thumbnailer/muralis.thumbnailer" >"$desktop/data/thumbnailers/muralis.thumbnailer"
    local result made
    result=$(HOME=$desktop/home XDG_CACHE_HOME=$desktop/cache XDG_CONFIG_HOME=$desktop/config \
        XDG_DATA_HOME=$desktop/data XDG_DATA_DIRS=/usr/share \
        dbus-run-session -- /usr/bin/python3 "$root/bench/tumbler_queue.py" "$1" "$2" normal 100 \
        2>"$desktop/tumbler.log") || { cat "$desktop/tumbler.log" >&2; exit 1; }
    made=$(find "$desktop/cache/thumbnails/normal" -name '*.png' 2>/dev/null | wc -l)
    echo "$result thumbnails $made"
    grep -h '^first error' "$desktop/tumbler.log" >&2 || true
}

mkdir "$work/folder" "$work/gifs"
samples=("$work"/screens/{BARS,FINE,TEXT,WIDE,OVERSCAN}.SNA)
[ -f "${samples[0]}" ] || samples=("$work/screens/TEXT.SNA")
for ((i = 0; i < files; i++)); do
    sample=${samples[i % ${#samples[@]}]}
    printf -v stem 'SNAP%04d' "$i"
    cp "$sample" "$work/folder/$stem.SNA"
    cp "${sample%.SNA}.GIF" "$work/gifs/$stem.GIF"
done
echo "tumbler, $files snapshots, normal thumbnails:"
ours=$(tumbler "$work/folder" application/x-vestra-snapshot)
echo "  muralis-thumbnailer:   $ours"
[ "${ours##* }" -eq "$files" ] || { echo "tumbler made ${ours##* } of $files thumbnails" >&2; exit 1; }
gifs=$(tumbler "$work/gifs" image/gif)
echo "  the GIFs, gdk-pixbuf:  $gifs"
[ "${gifs##* }" -eq "$files" ] || { echo "tumbler made ${gifs##* } thumbnails of the GIFs" >&2; exit 1; }
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
