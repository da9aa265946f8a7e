#!/usr/bin/env bash
# Builds the program and its test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer (no recovery) and runs the whole suite, so that
# any out-of-bounds access, leak, use after free or undefined operation fails
# the run. Usage: bash tools/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/ensure_packages.sh
ensure_packages g++=g++ cmake=cmake libgtest-dev=/usr/include/gtest/gtest.h \
    libgif-dev=/usr/include/gif_lib.h groff-base=groff

# Every report is fatal, also in the muralis processes that the end-to-end
# tests start: they inherit these variables.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURALIS_SANITIZE=ON \
    -DMURALIS_WERROR=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
