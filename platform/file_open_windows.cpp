#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_facts.h"
#include "platform/file_handle_windows.h"
#include "platform/file_open.h"
#include "platform/utf16_windows.h"

namespace {

// The C library's error number for the system's error of a failed
// CreateFileW or SetEndOfFile on path: the one that fopen gives for the same
// failure on POSIX. Windows refuses to write to a directory as "access
// denied", which POSIX calls EISDIR.
int error_number(DWORD error, const char* path) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return is_directory(path) ? EISDIR : EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_NETWORK_ACCESS_DENIED:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_INVALID_NAME:
            return EINVAL;
        default:
            return EIO;
    }
}

}  // namespace

std::FILE* open_binary_output(const char* path) {
    // Opened and then emptied rather than created anew ("wb" would ask for
    // CREATE_ALWAYS): that refuses an existing file with the hidden or the
    // system attribute, which Linux would overwrite like any other.
    HANDLE handle = CreateFileW(native_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = error_number(GetLastError(), path);
        return nullptr;
    }
    // A device (NUL, CON, a serial port) is no file to write a picture to.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        errno = EACCES;
        return nullptr;
    }
    if (!SetEndOfFile(handle)) {
        errno = error_number(GetLastError(), path);
        CloseHandle(handle);
        return nullptr;
    }
    return stream_of_handle(handle, true);
}

bool open_binary_input(std::ifstream& stream, const char* path, std::string& reason) {
    // Opening a directory fails here with "Permission denied"; say what it is.
    if (is_directory(path)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    // The C++ library of mingw-w64 opens a wide name through _wfopen, whose
    // failure leaves the system's error mapped to errno.
    errno = 0;
    stream.open(native_path(path).c_str(), std::ios::in | std::ios::binary);
    if (stream.is_open()) return true;
    reason = std::strerror(errno);
    return false;
}
