# The browser page, muralis.html, installed beside the program by
# muralis_install_web_page(DESTINATION) when this build has one:
#   - MURALIS_WEB_PAGE names a page made elsewhere, which is installed as it
#     is (it must exist when installing); the presets that ship the page
#     take it from the environment variable of that name, so that
#     tools/run_tests.sh hands them the page that it builds and tests;
#   - else the browser build (emscripten, the web preset) installs the page
#     that it makes (web/);
#   - else, with MURALIS_BUILD_WEB_PAGE ON, this build makes the page itself
#     in a browser build of its own, in web/ of its build tree, with
#     emscripten's CMake toolchain (MURALIS_EMSCRIPTEN_TOOLCHAIN), node and
#     the page's npm packages (npm ci --prefix web); AUTO does so when all
#     three are there.
# Otherwise no page is installed, and no folder for it. No other build's
# folder is looked into. MURALIS_INSTALLED_WEB_PAGE (in the cache, for the
# package test) is the page installed, or empty.
set(MURALIS_WEB_PAGE "" CACHE FILEPATH "A browser page made elsewhere, to install as it is")
set(MURALIS_BUILD_WEB_PAGE OFF CACHE STRING
    "Make the browser page in a browser build of this build's own: ON, OFF or AUTO")
set_property(CACHE MURALIS_BUILD_WEB_PAGE PROPERTY STRINGS ON OFF AUTO)
set(MURALIS_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    CACHE FILEPATH "emscripten's CMake toolchain file, for the page's browser build")

set(page "")
if(MURALIS_WEB_PAGE)
    # A relative name is taken from the source tree, as the web tests take it.
    get_filename_component(page ${MURALIS_WEB_PAGE} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
elseif(EMSCRIPTEN)
    set(page ${PROJECT_BINARY_DIR}/muralis.html)
elseif(MURALIS_BUILD_WEB_PAGE STREQUAL "ON" OR MURALIS_BUILD_WEB_PAGE STREQUAL "AUTO")
    find_program(MURALIS_NODE NAMES node nodejs)
    set(missing "")
    if(NOT EXISTS ${MURALIS_EMSCRIPTEN_TOOLCHAIN})
        list(APPEND missing "emscripten (${MURALIS_EMSCRIPTEN_TOOLCHAIN})")
    endif()
    if(NOT MURALIS_NODE)
        list(APPEND missing "node")
    endif()
    set(npm_packages ${PROJECT_SOURCE_DIR}/web/node_modules/.package-lock.json)
    if(MURALIS_BUILD_WEB_PAGE STREQUAL "ON" AND missing)
        list(JOIN missing " and " missing)
        message(FATAL_ERROR "MURALIS_BUILD_WEB_PAGE is ON, but ${missing} cannot be found: "
            "install what is missing (on Debian: apt-get install emscripten nodejs), or "
            "configure with -DMURALIS_BUILD_WEB_PAGE=OFF to build without the page.")
    elseif(MURALIS_BUILD_WEB_PAGE STREQUAL "AUTO" AND (missing OR NOT EXISTS ${npm_packages}))
        message(STATUS "The browser page: not made, emscripten, node or web/node_modules is missing")
    else()
        # The page's own build; it checks the npm packages itself, and stops
        # with advice when they are missing.
        include(ExternalProject)
        ExternalProject_Add(muralis_web_page
            SOURCE_DIR ${PROJECT_SOURCE_DIR}
            BINARY_DIR ${PROJECT_BINARY_DIR}/web
            CMAKE_ARGS
                -DCMAKE_TOOLCHAIN_FILE=${MURALIS_EMSCRIPTEN_TOOLCHAIN}
                -DCMAKE_BUILD_TYPE=Release
                -DMURALIS_BUILD_TESTS=OFF
                -DMURALIS_WERROR=${MURALIS_WERROR}
            BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target muralis_page
            # Its own build knows when the page is out of date.
            BUILD_ALWAYS ON
            BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/web/muralis.html
            INSTALL_COMMAND "")
        set(page ${PROJECT_BINARY_DIR}/web/muralis.html)
        message(STATUS "The browser page: made in ${PROJECT_BINARY_DIR}/web")
    endif()
endif()
set(MURALIS_INSTALLED_WEB_PAGE "${page}" CACHE INTERNAL "The browser page that this build installs")

function(muralis_install_web_page destination)
    if(MURALIS_INSTALLED_WEB_PAGE)
        install(FILES ${MURALIS_INSTALLED_WEB_PAGE} DESTINATION ${destination} RENAME muralis.html)
    endif()
endfunction()
