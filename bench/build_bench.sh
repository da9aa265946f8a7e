# Sourced by the benchmark scripts: installs what the benchmark needs when it
# is missing and builds it in Release, the program with it, into $build
# (BUILD_DIR, default build/bench, the bench preset's). Sets root, build and
# bin (muralis_bench).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
[[ $build == /* ]] || build=$PWD/$build
source "$root/tools/ensure_packages.sh"
ensure_packages g++=g++ cmake=cmake libgif-dev=/usr/include/gif_lib.h \
    libbenchmark-dev=/usr/include/benchmark/benchmark.h

(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" --target muralis_bench -j 2 >/dev/null
bin=$build/bench/muralis_bench
