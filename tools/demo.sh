#!/usr/bin/env bash
# Builds muralis and converts the bundled sample snapshots into build/demo.
# Usage: bash tools/demo.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DMURALIS_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" -j "$(nproc 2>/dev/null || echo 2)" --target muralis >/dev/null
mkdir -p "$root/build/demo"
cd "$root/build/demo"
# The pattern is quoted: muralis searches the directory itself.
"$root/build/release/muralis" "$root/examples/*.SNA"
echo "The pictures are in $root/build/demo"
