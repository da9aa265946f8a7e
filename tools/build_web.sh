#!/usr/bin/env bash
# Builds the browser version of the program from the same sources as the
# native one, with Debian's emscripten, into build/web/ (the web workflow
# preset):
#   muralis.mjs   the program as one ES module with the wasm inside
#                 (API: run(args, files), see web/muralis_api.js): its
#                 classic script build muralis.script.js, linked once,
#                 with the export line after it
#   muralis.html  the page: one self-contained file with the module inside
#                 (web/page/make_page.mjs, with the npm packages of
#                 web/package-lock.json)
# Installs emscripten, Node.js and npm when they are missing, and the page's
# npm packages when they are missing or out of date.
# Usage: bash tools/build_web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
source tools/web_tools.sh
ensure_web_tools

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
cmake --workflow --preset web
echo "Built build/web/muralis.mjs ($(wc -c <build/web/muralis.mjs) bytes)" \
    "and build/web/muralis.html ($(wc -c <build/web/muralis.html) bytes)"
