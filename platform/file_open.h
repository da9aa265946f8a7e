// Opening files by name, with names as the program holds them (UTF-8 on
// Windows, the bytes as given on POSIX). On failure errno tells why.
#pragma once

#include <cstdio>
#include <fstream>

// Creates or empties the file and opens it for buffered binary output (mode
// "wb"); null when it cannot be created.
std::FILE* open_binary_output(const char* path);

// Opens stream on the file for reading, untranslated: a text reader applies
// its own line-end rules on top.
void open_binary_input(std::ifstream& stream, const char* path);
