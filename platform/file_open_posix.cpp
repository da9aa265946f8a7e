#include <cerrno>
#include <cstring>

#include "platform/file_facts.h"
#include "platform/file_open.h"

std::FILE* open_binary_output(const char* path) {
    return std::fopen(path, "wb");
}

bool open_binary_input(std::ifstream& stream, const char* path, std::string& reason) {
    // A directory opens for reading here and fails only at the first read;
    // it is no file to read, so it is refused before it is opened.
    if (is_directory(path)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    errno = 0;
    stream.open(path, std::ios::in | std::ios::binary);
    if (stream.is_open()) return true;
    reason = std::strerror(errno);
    return false;
}
