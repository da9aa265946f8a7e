// Opening files by name, with names as the program holds them (UTF-8 on
// Windows, the bytes as given on POSIX).
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

// Creates or empties the file and opens it for buffered binary output (mode
// "wb"); null when it cannot be created, and then errno tells why, as the
// C library gives it on every system (ENOENT for a missing directory,
// EISDIR for a directory).
std::FILE* open_binary_output(const char* path);

// Opens stream on the file for reading, untranslated: a text reader applies
// its own line-end rules on top. Returns true when it opened; otherwise
// false, with the system's text for the reason in reason ("No such file or
// directory", "Permission denied"). A directory is never opened, on any
// system: its reason is "Is a directory".
bool open_binary_input(std::ifstream& stream, const char* path, std::string& reason);
