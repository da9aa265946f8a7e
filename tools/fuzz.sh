#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for the given number of seconds
# (default 60) on a fresh copy of its seed corpus from fuzz/corpus/, made in
# build/fuzz/corpus/, so that the inputs it finds never land in the source
# tree. Any crash, broken property, leak or hang fails the run; the input
# that caused it is kept in build/fuzz/artifacts/.
# Usage: bash tools/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_snapshot fuzz_datafile fuzz_encoder fuzz_thumbnail)

source tools/ensure_packages.sh
ensure_packages cmake=cmake clang=clang++ libgif-dev=/usr/include/gif_lib.h
# libFuzzer's runtime, in the runtime directory of whichever clang is installed.
ensure_packages "libclang-rt-dev=$(clang++ -print-runtime-dir)/libclang_rt.fuzzer*.a"

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build/fuzz/artifacts build/fuzz/corpus
for target in "${targets[@]}"; do
    # A snapshot is 64 KB and more; data files and encoder inputs stay small.
    case $target in
        fuzz_snapshot | fuzz_thumbnail) max_len=140000 ;;
        *) max_len=8192 ;;
    esac
    corpus=build/fuzz/corpus/$target
    rm -rf "$corpus"
    # The thumbnail's target starts from the snapshots of the reader's.
    seeds=fuzz/corpus/$target
    [ "$target" = fuzz_thumbnail ] && seeds=fuzz/corpus/fuzz_snapshot
    cp -r "$seeds" "$corpus"
    echo "== $target: $seconds s"
    log=build/fuzz/$target.log
    if ! "build/fuzz/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/artifacts/$target-" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target failed; the input is in build/fuzz/artifacts/" >&2
        exit 1
    fi
    grep -E '^(#[0-9]+.*DONE|Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
