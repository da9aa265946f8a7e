#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_open.h"
#include "platform/utf16_windows.h"

std::FILE* open_binary_output(const char* path) {
    // Opened and then emptied rather than created anew ("wb" would ask for
    // CREATE_ALWAYS): that refuses an existing file with the hidden or the
    // system attribute, which Linux would overwrite like any other.
    HANDLE handle = CreateFileW(native_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EACCES;
        return nullptr;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK || !SetEndOfFile(handle)) {
        CloseHandle(handle);
        errno = EACCES;
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) _close(fd);  // closes the handle too
    return file;
}

void open_binary_input(std::ifstream& stream, const char* path) {
    // The C++ library of mingw-w64 opens a wide name through _wfopen.
    stream.open(native_path(path).c_str(), std::ios::in | std::ios::binary);
}
