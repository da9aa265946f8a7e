// Directory search over a file pattern, standing in for the find-first /
// find-next service of MS-DOS.
//
// A pattern is split after its directory part (see path_syntax.h: its last
// '/', on Windows also '\' or a drive colon): that part is the directory
// (taken literally; none means the current directory), the rest is the name
// pattern. '*' matches any run of characters (also empty, also dots), '?'
// exactly one character, and every other character itself, with ASCII
// letters compared case-insensitively. Names are matched as the directory
// stores them (UTF-8), never through a short 8.3 alias. Only regular files
// (a symbolic link counts as what it points to) whose names do not begin
// with '.' are found, and on Windows none with the hidden or the system
// attribute; they come in ascending byte order, so a run is the same on
// every system. A directory that cannot be read matches nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class DirSearch {
  public:
    // Starts a search; returns true when at least one file matches. The
    // matches are collected at once, so the position survives whatever the
    // caller does with the files in between.
    bool start(const std::string& pattern);

    // The next match, or false after the last one.
    bool next();

    // The directory part of the pattern ("" or ending in a separator).
    const std::string& directory() const { return directory_; }
    // The bare name of the file last found.
    const std::string& name() const { return name_; }

  private:
    std::string directory_;
    std::string name_;
    std::vector<std::string> matches_;
    std::size_t position_ = 0;
};

// True when name matches the wildcard pattern by the rules above.
bool wildcard_match(const std::string& pattern, const std::string& name);
