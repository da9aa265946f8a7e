#!/usr/bin/env bash
# Builds the browser version of the program from the same sources as the
# native one, with Debian's emscripten, into build/web/:
#   muralis.mjs   the program as one ES module with the wasm inside
#                 (API: run(args, files), see web/muralis_api.js)
#   muralis.html  the page: one self-contained file with the module inside
#                 (web/page/make_page.mjs, with the npm packages of
#                 web/package-lock.json)
# Installs emscripten when it is missing; uses the machine's node.
# Usage: bash tools/build_web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

# Node comes with emscripten from Debian when the machine has none; a node
# that brings its own npm is left as it is.
ensure_packages emscripten=emcc cmake=cmake
command -v node >/dev/null || ensure_packages nodejs=node
# emscripten's JavaScript optimizer runs on the machine's node and needs
# Debian's acorn, which lives outside node's own search path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build=build/web
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc 2>/dev/null || echo 2)"
echo "Built $build/muralis.mjs ($(wc -c <"$build/muralis.mjs") bytes)"
npm ci --prefix web --no-audit --no-fund --loglevel=error && node web/page/make_page.mjs
