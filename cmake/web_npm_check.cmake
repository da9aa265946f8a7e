# cmake -DWEB=DIR -P web_npm_check.cmake: stops the build with advice when
# the page's npm packages, those of DIR/package-lock.json, are not installed
# in DIR/node_modules as npm ci installs them, or the lock file has changed
# since.
set(installed "${WEB}/node_modules/.package-lock.json")
set(lock "${WEB}/package-lock.json")
# IS_NEWER_THAN is also true for the same time: strictly newer is asked.
if(NOT EXISTS "${installed}" OR ("${lock}" IS_NEWER_THAN "${installed}"
                                 AND NOT "${installed}" IS_NEWER_THAN "${lock}"))
    message(FATAL_ERROR "The page needs the npm packages of ${lock}, "
        "and ${WEB}/node_modules does not hold them as they are now: run\n"
        "    npm ci --prefix web\n"
        "in the source tree (with the npm of Node.js 18 or newer), then build again.")
endif()
