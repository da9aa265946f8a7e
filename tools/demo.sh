#!/usr/bin/env bash
# Installs what the build needs when it is missing (g++, cmake, make, with
# apt-get), builds muralis and converts the bundled sample snapshots three times:
#   build/demo        with the built-in palettes
#   build/demo/warm   with the warmer colour palette of examples/VESTRA.DAT
#   build/demo/green  with the green monitor (/pg)
# Usage: bash tools/demo.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/ensure_packages.sh"
ensure_packages g++=g++ cmake=cmake make=make

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target muralis >/dev/null

muralis="$root/build/release/muralis"
# Quoted on every use: muralis searches the directory itself.
samples="$root/examples/*.SNA"
data="$root/examples/VESTRA.DAT"
demo="$root/build/demo"
mkdir -p "$demo/warm" "$demo/green"

# muralis writes its GIF files in the current directory.
# /dev/null is an empty data file: the built-in palettes stay as they are,
# and no missing VESTRA.DAT is reported.
echo "== Built-in palettes, into $demo"
cd "$demo"
"$muralis" /d /dev/null "$samples"

echo "== Colour palette of examples/VESTRA.DAT, into $demo/warm"
cd "$demo/warm"
"$muralis" /d "$data" "$samples"

echo "== Green monitor (/pg), into $demo/green"
cd "$demo/green"
"$muralis" /d "$data" /pg "$samples"

echo "The pictures are in $demo, $demo/warm and $demo/green"
