#include <windows.h>

#include "platform/binary_input.h"
#include "platform/dos_devices.h"
#include "platform/file_handle_windows.h"
#include "platform/utf16_windows.h"

bool BinaryInput::open(const char* path) {
    close();
    at_end_ = false;
    // A device name (NUL, CON, COM1, also with an extension) is never
    // opened: opening a serial port or the console can wait or change it.
    if (names_dos_device(path)) return false;
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open; a file
    // is taken only when it lives on a disk.
    HANDLE handle = CreateFileW(native_path(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(handle);
        return false;
    }
    file_ = stream_of_handle(handle, false);
    return file_ != nullptr;
}
