/*
 * Walks argv once. Arguments that do not start with '-', a lone "-", and everything after "--"
 * become INPUT and then OUTPUT. Recognized options set fields of options. The first problem ends
 * the walk with its message.
 */
#include "thumbnailer/options.h"

#include <cstring>

namespace {

// A size of decimal digits only, 1 to THUMBNAIL_MAX_SIZE.
bool parse_size(const char* text, unsigned& size) {
    if (*text == '\0') return false;
    unsigned value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<unsigned>(*c - '0');
        // Checked after each digit, so value never grows past 40969 and cannot overflow; "99999"
        // is refused at its fourth digit.
        if (value > THUMBNAIL_MAX_SIZE) return false;
    }
    // "0" and "000" pass the digit loop but are refused here.
    if (value == 0) return false;
    size = value;
    return true;
}

}  // namespace

std::string parse_options(int argc, const char* const* argv, ThumbnailerOptions& options) {
    static const char BAD_SIZE[] = "SIZE must be a whole number from 1 to 4096";
    const char* files[2] = {};
    int count = 0;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options_end || arg[0] != '-' || arg[1] == '\0') {
            // A third file argument fails at once, even if a later --help would follow.
            if (count == 2) return "too many arguments";
            files[count++] = arg;
        } else if (std::strcmp(arg, "--") == 0) {
            options_end = true;
        } else if (std::strcmp(arg, "--help") == 0) {
            options.action = ThumbnailerOptions::SHOW_HELP;
            return "";
        } else if (std::strcmp(arg, "--version") == 0) {
            options.action = ThumbnailerOptions::SHOW_VERSION;
            return "";
        } else if (std::strcmp(arg, "-s") == 0 || std::strcmp(arg, "--size") == 0) {
            if (i + 1 == argc) return "the option -s needs a SIZE";
            // The next argument is the size even when it starts with '-'; i moves past it so it is
            // not read again as a file.
            if (!parse_size(argv[++i], options.size)) return BAD_SIZE;
        } else if (std::strncmp(arg, "--size=", 7) == 0) {
            if (!parse_size(arg + 7, options.size)) return BAD_SIZE;
        } else if (arg[1] == 's') {
            if (!parse_size(arg + 2, options.size)) return BAD_SIZE;
        } else {
            return std::string("unknown option ") + arg;
        }
    }
    // Covers no file arguments as well as one.
    if (count < 2) return "INPUT and OUTPUT are needed";
    options.input = files[0];
    options.output = files[1];
    return "";
}
