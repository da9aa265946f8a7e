/*
 * Finds name boundaries in POSIX paths by their last separator; "dir/a.sna" gives a directory part
 * of 4.
 */
#include "platform/path_syntax.h"

std::size_t directory_part_length(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::size_t program_name_start(const std::string& program_path) {
    std::size_t backslash = program_path.rfind('\\');
    return backslash == std::string::npos ? 0 : backslash + 1;
}
