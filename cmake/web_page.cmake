# The browser page, one self-contained HTML file that tools/build_web.sh
# makes, is shipped beside the program when it has been built:
# muralis_install_web_page(DESTINATION) installs it there as muralis.html.
# MURALIS_WEB_PAGE names another page to install; it must exist then.
set(MURALIS_WEB_PAGE "" CACHE FILEPATH
    "The browser page to install (default: build/web/muralis.html, when it has been built)")

function(muralis_install_web_page destination)
    if(MURALIS_WEB_PAGE)
        install(FILES ${MURALIS_WEB_PAGE} DESTINATION ${destination} RENAME muralis.html)
    else()
        # Looked for when installing, not when configuring: the page may be
        # built after this tree was configured. Without it nothing is made,
        # not even the folder.
        set(page ${PROJECT_SOURCE_DIR}/build/web/muralis.html)
        install(CODE "if(EXISTS \"${page}\")
            file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${destination}\" TYPE FILE
                 FILES \"${page}\")
        endif()")
    endif()
endfunction()
