// How the system writes paths, as far as the program needs to take them
// apart: where the directory part of a path or pattern ends, and where the
// program's own name begins in the path it was started by.
#pragma once

#include <cstddef>
#include <string>

// The length of the directory part of path: everything up to and including
// its last directory separator ('/' on POSIX; '/', '\' or the colon of a
// drive on Windows), 0 when it has none. The rest is the bare name.
std::size_t directory_part_length(const std::string& path);

// Where the name that the usage screen shows begins in the program path:
// after its last '\' (on Windows also after its last '/'), else at 0. On
// POSIX a '/' is not looked at, so the path shows as it was called.
std::size_t program_name_start(const std::string& program_path);
