// Windows only: names cross the platform layer as UTF-8; the system's wide
// API takes and gives UTF-16.
#pragma once

#include <string>

// The UTF-16 form of a UTF-8 string (invalid sequences become U+FFFD).
std::wstring widen(const std::string& utf8);

// The UTF-8 form of a NUL-terminated UTF-16 string.
std::string narrow(const wchar_t* utf16);
