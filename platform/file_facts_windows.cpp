#include <windows.h>

#include <cstring>

#include "platform/dos_devices.h"
#include "platform/file_facts.h"
#include "platform/utf16_windows.h"

namespace {

// The volume and the 128-bit index of the file at path, as a file system
// that has longer indexes than 64 bits (ReFS) keeps them unique; false when
// the file cannot be opened for its attributes (access 0 reads no data and
// locks nothing out) or its file system gives no index.
bool file_identity(const std::string& path, FILE_ID_INFO& id) {
    if (names_dos_device(path)) return false;
    HANDLE handle = CreateFileW(native_path(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id) != 0;
    if (!ok) {
        // Older systems: the 64-bit index, widened.
        BY_HANDLE_FILE_INFORMATION info;
        ok = GetFileInformationByHandle(handle, &info) != 0;
        if (ok) {
            id = FILE_ID_INFO{};
            id.VolumeSerialNumber = info.dwVolumeSerialNumber;
            const DWORD parts[2] = {info.nFileIndexLow, info.nFileIndexHigh};
            std::memcpy(id.FileId.Identifier, parts, sizeof parts);
        }
    }
    CloseHandle(handle);
    // Some network file systems give every file the index 0: it tells
    // nothing about sameness.
    static const FILE_ID_128 none{};
    return ok && std::memcmp(&id.FileId, &none, sizeof none) != 0;
}

}  // namespace

bool path_exists(const std::string& path) {
    return GetFileAttributesW(native_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool is_directory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(native_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool same_file(const std::string& a, const std::string& b) {
    FILE_ID_INFO ia, ib;
    return file_identity(a, ia) && file_identity(b, ib) &&
           ia.VolumeSerialNumber == ib.VolumeSerialNumber &&
           std::memcmp(&ia.FileId, &ib.FileId, sizeof ia.FileId) == 0;
}
