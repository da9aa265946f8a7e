// Helpers shared by the fuzz targets: files in a private temporary
// directory, capture of the console streams, and the way a target reports a
// broken property (a message, then abort, which libFuzzer records as a crash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

#include "console_capture.h"

// name inside a directory of this process, created on first use and removed
// with its contents when the process exits.
std::string fuzz_temp_path(const std::string& name);

// Writes size bytes to path, replacing the file; aborts when it cannot.
void write_bytes(const std::string& path, const uint8_t* data, std::size_t size);

// Prints what went wrong on the real standard error and aborts.
[[noreturn]] void fuzz_fail(const std::string& what);
