#!/usr/bin/env bash
# Installs what the tests need when it is missing, then:
#   1. builds the WebAssembly module and the page (tools/build_web.sh), first,
#      so that the package test of the suite finds the page to ship;
#   1a. builds with warnings as errors and runs the whole test suite;
#   1b. runs the module's Node tests and the page's tests in headless Chromium
#       against the program of step 1a;
#   1c. builds everything in Release (tests, benchmark) with warnings as errors;
#   2. runs each fuzzer for a short while on its seed corpus;
#   3. builds the benchmark and runs it once on a tiny case;
#   4. runs the suite again built with AddressSanitizer and UBSan;
#   5. cross-builds the Windows program and runs its tests under wine.
# Usage: bash tools/run_tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

ensure_packages g++=g++ cmake=cmake clang-format=clang-format libgtest-dev=/usr/include/gtest/gtest.h \
    libgif-dev=/usr/include/gif_lib.h groff-base=groff clang=clang++ \
    'libclang-rt-14-dev=/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' \
    libbenchmark-dev=/usr/include/benchmark/benchmark.h lintian=lintian

jobs=$(nproc 2>/dev/null || echo 2)
echo "== Web build"
bash tools/build_web.sh

echo "== Test suite"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURALIS_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== Web module tests (Node)"
MURALIS_NATIVE=build/test/muralis node --test web/tests/*.test.mjs

echo "== Web page tests (Chromium)"
ensure_packages chromium=chromium
MURALIS_NATIVE=build/test/muralis node --test web/tests/browser/*.test.mjs

echo "== Release build of everything, warnings as errors"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMURALIS_WERROR=ON \
    -DMURALIS_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j "$jobs"

echo "== Fuzzing, 60 seconds a target"
bash tools/fuzz.sh 60

echo "== Benchmark smoke run"
bash bench/run.sh --smoke

echo "== Test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
bash tools/sanitize.sh

echo "== Windows build, tested under wine"
bash tools/windows_tests.sh
