# The Windows release: `cpack -G ZIP` in the mingw-w64 build gives
# muralis-VERSION-win64.zip with muralis.exe, Explorer's thumbnail handler
# muralis_thumbnails.dll, README.md, the reference it links to
# (doc/reference.md), the manual page as plain text (CR LF line
# ends) and the browser page, when it has been built, in one folder.
find_program(GROFF groff REQUIRED)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/muralis.txt
    COMMAND sh -c "${GROFF} -man -Tascii -P-cbou ${PROJECT_SOURCE_DIR}/doc/muralis.1 | sed 's/$/\\r/' > ${PROJECT_BINARY_DIR}/muralis.txt"
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/muralis.1
    COMMENT "Rendering the manual page as text"
    VERBATIM)
add_custom_target(manual_text ALL DEPENDS ${PROJECT_BINARY_DIR}/muralis.txt)

install(TARGETS muralis RUNTIME DESTINATION .)
install(TARGETS muralis_thumbnails LIBRARY DESTINATION .)
install(FILES README.md ${PROJECT_BINARY_DIR}/muralis.txt DESTINATION .)
install(FILES doc/reference.md DESTINATION doc)
include(cmake/web_page.cmake)
muralis_install_web_page(.)

# The settings of the zip alone; the shared ones and include(CPack) are in
# CMakeLists.txt.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME muralis-${PROJECT_VERSION}.0-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
