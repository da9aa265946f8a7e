#include <windows.h>

#include "platform/directory_listing.h"
#include "platform/utf16_windows.h"

std::vector<std::string> list_files(const std::string& directory,
                                    const std::function<bool(const std::string&)>& wanted) {
    std::vector<std::string> names;
    // The basic information level leaves out the short 8.3 names: only the
    // long name is ever matched.
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileExW(native_path(directory + "*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    const DWORD excluded = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                           FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
    do {
        if ((entry.dwFileAttributes & excluded) != 0) continue;
        std::string name = narrow(entry.cFileName);
        if (!wanted(name)) continue;
        // A symbolic link is listed with its own attributes: it counts as
        // what it points to, and a link that points nowhere is not found.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            const DWORD target = GetFileAttributesW(native_path(directory + name).c_str());
            if (target == INVALID_FILE_ATTRIBUTES || (target & excluded) != 0) continue;
        }
        names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}
