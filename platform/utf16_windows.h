// Windows only: names cross the platform layer as UTF-8; the system's wide
// API takes and gives UTF-16.
#pragma once

#include <string>

// The UTF-16 form of a UTF-8 string (invalid sequences become U+FFFD).
std::wstring widen(const std::string& utf8);

// The UTF-8 form of a NUL-terminated UTF-16 string. An unpaired surrogate,
// which a name may hold, becomes U+FFFD: such a file cannot be opened again
// by the name given here.
std::string narrow(const wchar_t* utf16);

// The path to hand to the wide API: the UTF-16 form, and for a path too long
// for the system's classic limit (MAX_PATH) its full form behind the prefix
// "\\?\", which has no such limit. Short paths stay as they are, relative
// ones and device names included.
std::wstring native_path(const std::string& utf8);
