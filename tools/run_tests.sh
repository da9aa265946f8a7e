#!/usr/bin/env bash
# Installs what the tests need when it is missing, then, each in its own
# build directory (CMakePresets.json):
#   1. builds the WebAssembly module and the page (tools/build_web.sh; web),
#      first: it installs emscripten and the page's npm packages, so that
#      the test build makes the page too;
#   2. builds with warnings as errors, the page with it, and runs the whole
#      test suite (test), whose package test checks that the Debian package
#      ships the page;
#   3. runs the module's Node tests and the page's tests against the program
#      of step 2: its features in headless Chromium, its conversions in
#      Chromium, Firefox and WebKit (WebKitGTK's MiniBrowser under xvfb-run),
#      each from file:// and from a local web server;
#   4. builds everything in Release (tests, benchmark) with warnings as
#      errors (release-all);
#   5. builds the program and its tests with clang and libc++, warnings as
#      errors, and runs the unit and end-to-end tests (libcxx);
#   6. runs each fuzzer for a short while on its seed corpus (fuzz);
#   7. builds the benchmark and runs it once on a tiny case, and the
#      thumbnail benchmark on one sample and 8 files through tumbler (bench);
#   8. runs the unit and end-to-end tests built with AddressSanitizer and
#      UBSan (asan);
#   9. cross-builds the Windows program and runs its tests under wine
#      (windows, windows-test).
# Usage: bash tools/run_tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

ensure_packages g++=g++ cmake=cmake clang-format=clang-format libgtest-dev=/usr/include/gtest/gtest.h \
    googletest=/usr/src/googletest/CMakeLists.txt libgif-dev=/usr/include/gif_lib.h \
    groff-base=groff clang=clang++ libc++-dev=/usr/include/c++/v1/vector \
    'libc++abi-dev=/usr/lib/*/libc++abi.so' libbenchmark-dev=/usr/include/benchmark/benchmark.h \
    lintian=lintian
# libFuzzer's runtime, in the runtime directory of whichever clang is installed.
ensure_packages "libclang-rt-dev=$(clang++ -print-runtime-dir)/libclang_rt.fuzzer*.a"

jobs=$(nproc 2>/dev/null || echo 2)
# The workflow presets' builds and test runs take their parallelism from here.
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
echo "== Web build"
bash tools/build_web.sh

echo "== Test suite"
cmake --workflow --preset test
# The test preset makes the page when it can (AUTO); here it must have, or
# the package test has not seen the page shipped.
[ -f build/test/web/muralis.html ] || { echo "The test build made no browser page"; exit 1; }

echo "== Web module tests (Node)"
MURALIS_NATIVE=build/test/muralis node --test web/tests/*.test.mjs

echo "== Web page tests (Chromium, Firefox, WebKit)"
ensure_packages chromium=chromium firefox-esr=firefox-esr webkit2gtk-driver=WebKitWebDriver xvfb=xvfb-run xauth=xauth
MURALIS_NATIVE=build/test/muralis node --test web/tests/browser/*.test.mjs

echo "== Release build of everything, warnings as errors"
cmake --preset release-all >/dev/null
cmake --build --preset release-all -j "$jobs"

echo "== clang and libc++: the unit and end-to-end tests"
cmake --workflow --preset libcxx

echo "== Fuzzing, 60 seconds a target"
bash tools/fuzz.sh 60

echo "== Benchmark smoke run"
bash bench/run.sh --smoke

echo "== Test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
bash tools/sanitize.sh

echo "== Windows build, tested under wine"
bash tools/windows_tests.sh
