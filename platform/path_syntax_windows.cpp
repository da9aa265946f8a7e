/*
 * Finds name boundaries in Windows paths, where '/', '\' and a drive's colon can each end the
 * directory part.
 */
#include "platform/path_syntax.h"

std::size_t directory_part_length(const std::string& path) {
    std::size_t separator = path.find_last_of("/\\");
    std::size_t length = separator == std::string::npos ? 0 : separator + 1;
    // "C:GAME.SNA" names GAME.SNA in the current directory of drive C.
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // "C:GAME.SNA" has no separator, so length 0 becomes 2 and "C:" stays as the directory part.
    if (drive && length < 2) length = 2;
    return length;
}

std::size_t program_name_start(const std::string& program_path) {
    std::size_t separator = program_path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}
