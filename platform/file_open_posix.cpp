#include "platform/file_open.h"

std::FILE* open_binary_output(const char* path) {
    return std::fopen(path, "wb");
}

void open_binary_input(std::ifstream& stream, const char* path) {
    stream.open(path, std::ios::in | std::ios::binary);
}
