#!/usr/bin/env bash
# Installs what the tests need when it is missing, then, each in its own
# build directory (CMakePresets.json):
#   1. builds the WebAssembly module and the page (tools/build_web.sh; web),
#      the only browser build of the run: every step below that tests or
#      ships the page takes this one (MURALIS_WEB_PAGE);
#   2. builds with warnings as errors, the thumbnailer with it, and runs the
#      whole test suite (test), whose package test checks that the Debian
#      package ships the page and the thumbnailer;
#   2b. installs that package for a while and asks the desktops' own
#      machinery for thumbnails and file types (tools/desktop_tests.sh:
#      tumbler over D-Bus, GNOME's thumbnail factory with bubblewrap,
#      shared-mime-info through GIO);
#   3. runs the module's Node tests and the page's tests against the program
#      of step 2: its features in headless Chromium, its conversions in
#      Chromium, Firefox and WebKit (WebKitGTK's MiniBrowser under xvfb-run),
#      each from file:// and from a local web server;
#   4. builds everything in Release (tests, benchmark) with warnings as
#      errors (release-all);
#   5. builds the program and its tests with clang and libc++, warnings as
#      errors, and runs the unit and end-to-end tests (libcxx);
#   6. runs each fuzzer for a short while on its seed corpus (fuzz);
#   7. runs the benchmark of step 4 once on a tiny case, and the thumbnail
#      benchmark on one sample and 8 files through tumbler (bench);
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
    lintian=lintian libspng-dev=/usr/include/spng.h pkg-config=pkg-config libpng-dev=/usr/include/png.h \
    tumbler='/usr/lib/*/tumbler-1/tumblerd' dbus=dbus-run-session \
    python3-gi=/usr/lib/python3/dist-packages/gi/__init__.py \
    gir1.2-gnomedesktop-3.0='/usr/lib/*/girepository-1.0/GnomeDesktop-3.0.typelib' \
    bubblewrap=bwrap shared-mime-info=update-mime-database
# libFuzzer's runtime, in the runtime directory of whichever clang is installed.
ensure_packages "libclang-rt-dev=$(clang++ -print-runtime-dir)/libclang_rt.fuzzer*.a"

jobs=$(nproc 2>/dev/null || echo 2)
# The workflow presets' builds and test runs take their parallelism from here.
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
echo "== Web build"
bash tools/build_web.sh
# The one page of the whole run: the test build's package, the browser tests
# and the Windows zip take this very file (the presets that ship the page
# read MURALIS_WEB_PAGE, as the web tests do).
export MURALIS_WEB_PAGE=$PWD/build/web/muralis.html

echo "== Test suite"
cmake --workflow --preset test
# Here the test build must ship the page, or the package test has not seen
# it shipped.
grep -qx "MURALIS_INSTALLED_WEB_PAGE:INTERNAL=$MURALIS_WEB_PAGE" build/test/CMakeCache.txt ||
    { echo "The test build does not ship $MURALIS_WEB_PAGE"; exit 1; }

echo "== Desktop thumbnails and file type, from the test build's Debian package"
bash tools/desktop_tests.sh build/test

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
# The benchmark of the release-all build above.
build/release-all/bench/muralis_bench --smoke
bash bench/thumbnails.sh --smoke

echo "== Test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
bash tools/sanitize.sh

echo "== Windows build, tested under wine"
bash tools/windows_tests.sh
