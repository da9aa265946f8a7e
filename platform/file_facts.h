// Facts about paths that the program asks without reading the files: whether
// something exists under a name, whether it is a directory, and whether two
// names reach one file. None of them opens a file for reading or writing, so
// none can block on a FIFO or a device.
#pragma once

#include <string>

// True when something (a file, a directory, a device) exists under path.
bool path_exists(const std::string& path);

// True when path names a directory.
bool is_directory(const std::string& path);

// True when both paths name one existing file, whatever names reach it: the
// same device and inode on POSIX (a hard link, a symbolic link), the same
// volume serial number and file index on Windows (also another case of the
// name).
bool same_file(const std::string& a, const std::string& b);
