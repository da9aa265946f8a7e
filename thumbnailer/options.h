// The thumbnailer's command line: muralis-thumbnailer [-s SIZE] INPUT
// OUTPUT, with --size, --help and --version, as Unix programs take them
// (-s SIZE, -sSIZE, --size SIZE, --size=SIZE, and "--" before arguments
// that start with '-').
#pragma once

#include <string>

constexpr unsigned THUMBNAIL_DEFAULT_SIZE = 256;
constexpr unsigned THUMBNAIL_MAX_SIZE = 4096;

struct ThumbnailerOptions {
    enum Action { MAKE_THUMBNAIL, SHOW_HELP, SHOW_VERSION };
    Action action = MAKE_THUMBNAIL;
    unsigned size = THUMBNAIL_DEFAULT_SIZE;  // the longest edge, 1 to THUMBNAIL_MAX_SIZE
    std::string input, output;
};

// Reads argv[1] to argv[argc - 1] into options. Returns "", or what is
// wrong with them (a size that is no whole number in range, an unknown
// option, a missing or extra argument). --help and --version win over
// everything after them.
std::string parse_options(int argc, const char* const* argv, ThumbnailerOptions& options);
