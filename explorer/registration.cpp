#include "explorer/registration.h"

#include <olectl.h>
#include <shlobj.h>
#include <wchar.h>

#include <algorithm>
#include <cstddef>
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

bool write_value(const std::wstring& path, const wchar_t* name, DWORD type, const void* data,
                 std::size_t bytes) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS status = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data),
                                          static_cast<DWORD>(bytes));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool write_string(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    return write_value(path, name, REG_SZ, value.c_str(), (value.size() + 1) * sizeof(wchar_t));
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

// The keys above ours that registration creates where they are missing,
// parents first. The class key records those it created in CREATED_KEYS,
// so that unregistering removes exactly these, and only once empty: a key
// that was there before stays, empty or not.
std::vector<std::wstring> parent_keys() {
    return {CLASSES + L"\\CLSID", CLASSES + L"\\.sna", CLASSES + L"\\.sna\\ShellEx", HANDLER_KEY};
}
constexpr wchar_t CREATED_KEYS[] = L"CreatedKeys";  // REG_MULTI_SZ

bool contains(const std::vector<std::wstring>& keys, const std::wstring& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Opens HKCU\path, making it when it is missing; adds it to created then.
bool create_key(const std::wstring& path, std::vector<std::wstring>& created) {
    HKEY key;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key,
                        &disposition) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    if (disposition == REG_CREATED_NEW_KEY && !contains(created, path)) created.push_back(path);
    return true;
}

std::vector<std::wstring> read_created_keys() {
    std::vector<std::wstring> keys;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, CLASS_KEY.c_str(), CREATED_KEYS, RRF_RT_REG_MULTI_SZ,
                     nullptr, nullptr, &size) != ERROR_SUCCESS) {
        return keys;
    }
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 2, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, CLASS_KEY.c_str(), CREATED_KEYS, RRF_RT_REG_MULTI_SZ,
                     nullptr, text.data(), &size) != ERROR_SUCCESS) {
        return keys;
    }
    for (const wchar_t* key = text.data(); *key != L'\0'; key += wcslen(key) + 1) {
        keys.push_back(key);
    }
    return keys;
}

bool write_created_keys(const std::vector<std::wstring>& keys) {
    std::wstring text;
    for (const std::wstring& key : keys) text += key + L'\0';
    text += L'\0';
    return write_value(CLASS_KEY, CREATED_KEYS, REG_MULTI_SZ, text.data(),
                       text.size() * sizeof(wchar_t));
}

// A deletion's status: true when the key or value is gone now.
bool gone(LSTATUS status) {
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Deletes HKCU\path when it has no value and no subkey; true unless a
// deletion failed.
bool delete_if_empty(const std::wstring& path) {
    HKEY key;
    const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) return false;
    DWORD subkeys = 0, values = 0;
    const LSTATUS queried = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr,
                                             nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (queried != ERROR_SUCCESS) return false;
    return subkeys != 0 || values != 0 || gone(RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str()));
}

// Removes the handler value while it names our class, the class, and the
// keys of created once empty, deepest first.
bool remove_registration(const std::vector<std::wstring>& created) {
    bool removed = true;
    if (same_text(read_string(HKEY_CURRENT_USER, HANDLER_KEY, nullptr),
                  SNAPSHOT_THUMBNAIL_CLSID_TEXT)) {
        removed = gone(RegDeleteKeyValueW(HKEY_CURRENT_USER, HANDLER_KEY.c_str(), nullptr));
    }
    removed = gone(RegDeleteTreeW(HKEY_CURRENT_USER, CLASS_KEY.c_str())) && removed;
    const std::vector<std::wstring> parents = parent_keys();
    for (auto key = parents.rbegin(); key != parents.rend(); ++key) {
        if (contains(created, *key)) removed = delete_if_empty(*key) && removed;
    }
    return removed;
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
    // Those an earlier registration created, when it is registered already.
    std::vector<std::wstring> created = read_created_keys();
    bool written = true;
    for (const std::wstring& key : parent_keys()) written = written && create_key(key, created);
    written = written && write_string(CLASS_KEY, nullptr, L"MURALIS snapshot thumbnail") &&
              write_created_keys(created) && write_string(SERVER_KEY, nullptr, path) &&
              write_string(SERVER_KEY, L"ThreadingModel", L"Apartment") &&
              write_string(HANDLER_KEY, nullptr, SNAPSHOT_THUMBNAIL_CLSID_TEXT);
    if (!written) {
        remove_registration(created);
        return SELFREG_E_CLASS;
    }
    tell_shell();
    return S_OK;
}

HRESULT unregister_thumbnail_handler(HMODULE module) {
    const std::wstring server = read_string(HKEY_CURRENT_USER, SERVER_KEY, nullptr);
    // Another copy of the DLL registered since: its registration stays.
    if (!server.empty() && !same_text(server, module_path(module))) return S_OK;
    const bool removed = remove_registration(read_created_keys());
    tell_shell();
    return removed ? S_OK : SELFREG_E_CLASS;
}
