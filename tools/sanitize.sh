#!/usr/bin/env bash
# Builds the program and its test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer (no recovery) in build/asan and runs the unit
# and end-to-end tests, so that any out-of-bounds access, leak, use after
# free or undefined operation fails the run. Usage: bash tools/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/ensure_packages.sh
ensure_packages g++=g++ cmake=cmake libgtest-dev=/usr/include/gtest/gtest.h \
    libgif-dev=/usr/include/gif_lib.h

# The test preset makes every report fatal, also in the muralis processes
# that the end-to-end tests start (ASAN_OPTIONS, UBSAN_OPTIONS).
jobs=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
cmake --workflow --preset asan
