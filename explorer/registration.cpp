#include "explorer/registration.h"

#include <olectl.h>
#include <shlobj.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "explorer/class_id.h"

namespace {

const std::wstring CLASSES = L"Software\\Classes";
const std::wstring CLASS_KEY = CLASSES + L"\\CLSID\\" + SNAPSHOT_THUMBNAIL_CLSID_TEXT;
const std::wstring SERVER_KEY = CLASS_KEY + L"\\InprocServer32";
const std::wstring HANDLER_UNDER_CLASSES = std::wstring(L".sna\\ShellEx\\") + THUMBNAIL_HANDLER_KEY;
const std::wstring HANDLER_KEY = CLASSES + L"\\" + HANDLER_UNDER_CLASSES;

bool same_text(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// The string value name (null: the default value) of root\path; "" when
// the key or the value is missing or no string.
std::wstring read_string(HKEY root, const std::wstring& path, const wchar_t* name) {
    DWORD size = 0;
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::wstring();
    }
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, &value[0], &size) !=
        ERROR_SUCCESS) {
        return std::wstring();
    }
    value.resize(wcslen(value.c_str()));
    return value;
}

bool write_string(HKEY root, const std::wstring& path, const wchar_t* name,
                  const std::wstring& value) {
    HKEY key;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS status =
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::wstring module_path(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

// A deletion's status: true when the key or value is gone now.
bool gone(LSTATUS status) {
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Deletes HKCU\path, then each of its parents below Software\Classes, for as
// long as the key has no value and no subkey left.
bool remove_empty_keys(std::wstring path) {
    while (path.size() > CLASSES.size() && path.compare(0, CLASSES.size(), CLASSES) == 0) {
        HKEY key;
        const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
        if (opened == ERROR_FILE_NOT_FOUND) {
            path.erase(path.rfind(L'\\'));
            continue;
        }
        if (opened != ERROR_SUCCESS) return false;
        DWORD subkeys = 0, values = 0;
        const LSTATUS queried =
            RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        if (queried != ERROR_SUCCESS) return false;
        if (subkeys != 0 || values != 0) return true;
        if (!gone(RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str()))) return false;
        path.erase(path.rfind(L'\\'));
    }
    return true;
}

// The string value under Software\Classes\path as the shell sees it: the
// current user's, else the machine's.
std::wstring class_string(const std::wstring& path) {
    const std::wstring user = read_string(HKEY_CURRENT_USER, CLASSES + L"\\" + path, nullptr);
    if (!user.empty()) return user;
    return read_string(HKEY_LOCAL_MACHINE, CLASSES + L"\\" + path, nullptr);
}

// The class id of a thumbnail handler other than ours that the shell would
// find for .sna, under the current user's or the machine's classes, for the
// extension or for the file type that .sna names; "" when there is none.
std::wstring other_handler() {
    std::vector<std::wstring> keys = {HANDLER_UNDER_CLASSES};
    const std::wstring file_type = class_string(L".sna");
    if (!file_type.empty()) keys.push_back(file_type + L"\\ShellEx\\" + THUMBNAIL_HANDLER_KEY);
    for (const std::wstring& key : keys) {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            const std::wstring handler = read_string(root, CLASSES + L"\\" + key, nullptr);
            if (!handler.empty() && !same_text(handler, SNAPSHOT_THUMBNAIL_CLSID_TEXT)) {
                return handler;
            }
        }
    }
    return std::wstring();
}

void tell_shell() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace

HRESULT register_thumbnail_handler(HMODULE module) {
    const std::wstring path = module_path(module);
    if (path.empty()) return SELFREG_E_CLASS;
    if (!other_handler().empty()) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    const bool written =
        write_string(HKEY_CURRENT_USER, CLASS_KEY, nullptr, L"MURALIS snapshot thumbnail") &&
        write_string(HKEY_CURRENT_USER, SERVER_KEY, nullptr, path) &&
        write_string(HKEY_CURRENT_USER, SERVER_KEY, L"ThreadingModel", L"Apartment") &&
        write_string(HKEY_CURRENT_USER, HANDLER_KEY, nullptr, SNAPSHOT_THUMBNAIL_CLSID_TEXT);
    if (!written) {
        unregister_thumbnail_handler(module);
        return SELFREG_E_CLASS;
    }
    tell_shell();
    return S_OK;
}

HRESULT unregister_thumbnail_handler(HMODULE module) {
    const std::wstring server = read_string(HKEY_CURRENT_USER, SERVER_KEY, nullptr);
    // Another copy of the DLL registered since: its registration stays.
    if (!server.empty() && !same_text(server, module_path(module))) return S_OK;

    bool removed = true;
    if (same_text(read_string(HKEY_CURRENT_USER, HANDLER_KEY, nullptr),
                  SNAPSHOT_THUMBNAIL_CLSID_TEXT)) {
        removed = gone(RegDeleteKeyValueW(HKEY_CURRENT_USER, HANDLER_KEY.c_str(), nullptr)) &&
                  remove_empty_keys(HANDLER_KEY);
    }
    removed = gone(RegDeleteTreeW(HKEY_CURRENT_USER, CLASS_KEY.c_str())) && removed;
    removed = remove_empty_keys(CLASSES + L"\\CLSID") && removed;
    tell_shell();
    return removed ? S_OK : SELFREG_E_CLASS;
}
