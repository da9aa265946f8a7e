# Sourced by the benchmark scripts: installs what the benchmark needs when it
# is missing and builds it in Release, the program with it, into $build
# (BUILD_DIR, default build/bench). Sets root, build and bin (muralis_bench).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
source "$root/tools/ensure_packages.sh"
ensure_packages g++=g++ cmake=cmake libgif-dev=/usr/include/gif_lib.h \
    libbenchmark-dev=/usr/include/benchmark/benchmark.h

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMURALIS_BUILD_BENCH=ON \
    -DMURALIS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target muralis_bench -j 2 >/dev/null
bin=$build/bench/muralis_bench
