#!/usr/bin/env bash
# Runs the tests that start the muralis binary (the end-to-end and fault
# tests) with every run of the binary under valgrind's memcheck: an invalid
# read or write, a use of uninitialised memory, a bad free or a leak makes
# that run exit with status 99, and the test fails. The binary is the test
# build's (build/test), without sanitizers. Usage: bash tools/valgrind.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/ensure_packages.sh
ensure_packages g++=g++ cmake=cmake valgrind=valgrind libgtest-dev=/usr/include/gtest/gtest.h \
    libgif-dev=/usr/include/gif_lib.h

jobs=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs

# Read by the tests' run of the binary: the command put in front of it.
export MURALIS_WRAPPER="valgrind --quiet --error-exitcode=99 --leak-check=full \
--errors-for-leak-kinds=definite,indirect,possible --show-leak-kinds=definite,indirect,possible"
cmake --workflow --preset e2e
