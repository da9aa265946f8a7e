# Sourced, after tools/ensure_packages.sh, by the scripts whose builds make the
# browser page. ensure_web_tools installs what the page's build needs when it
# is missing: Debian's emscripten, Node.js and npm (a node that brings its own
# npm is left as it is), then the page's npm packages of web/package-lock.json
# into web/node_modules with npm ci, when they are not there or the lock file
# has changed since.
ensure_web_tools() {
    local web
    web="$(cd "$(dirname "${BASH_SOURCE[0]}")/../web" && pwd)"
    ensure_packages emscripten=emcc cmake=cmake
    command -v node >/dev/null || ensure_packages nodejs=node
    command -v npm >/dev/null || ensure_packages npm=npm
    if [ ! -f "$web/node_modules/.package-lock.json" ] ||
        [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
        npm ci --prefix "$web" --no-audit --no-fund --loglevel=error
    fi
}
