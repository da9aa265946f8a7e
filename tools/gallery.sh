#!/usr/bin/env bash
# Regenerates the pictures in doc/gallery/ that the README shows: runs the
# demo and copies the GIF file of every sample snapshot from its first run
# (the built-in palettes). The output of the converter is fixed by its input,
# so an unchanged program gives unchanged files.
# Usage: bash tools/gallery.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/demo.sh" >/dev/null

gallery="$root/doc/gallery"
mkdir -p "$gallery"
rm -f "$gallery"/*.GIF
for snapshot in "$root"/examples/*.SNA; do
    name="$(basename "$snapshot" .SNA).GIF"
    cp "$root/build/demo/$name" "$gallery/$name"
    echo "doc/gallery/$name"
done
