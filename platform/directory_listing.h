// The system's part of the directory search: the names in one directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The names of the entries of directory ("" is the current directory; else
// it ends in a separator or a drive colon) for which wanted is true and that
// are regular files (a symbolic link counts as what it points to), not
// hidden or system files on Windows. wanted sees every name first, so the
// costlier checks run only for the names it keeps. In the directory's own
// order; empty when the directory cannot be read.
std::vector<std::string> list_files(const std::string& directory,
                                    const std::function<bool(const std::string&)>& wanted);
