#include <cstdio>

#include "platform/file_open.h"
#include "platform/utf16_windows.h"

std::FILE* open_binary_output(const char* path) {
    return _wfopen(widen(path).c_str(), L"wb");
}

void open_binary_input(std::ifstream& stream, const char* path) {
    // The C++ library of mingw-w64 opens a wide name through _wfopen.
    stream.open(widen(path).c_str(), std::ios::in | std::ios::binary);
}
