/*
 * Hands a system file handle to the C library as a stream, passing ownership from handle to
 * descriptor to stream.
 */
#include "platform/file_handle_windows.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>

std::FILE* stream_of_handle(HANDLE handle, bool write) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                   (write ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (fd < 0) {
        // No descriptor owns the handle yet.
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, write ? "wb" : "rb");
    if (file == nullptr) _close(fd);  // closes the handle too
    return file;
}
