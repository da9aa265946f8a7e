/*
 * Tells a plain path from a URI by its scheme, then takes only a local file URI apart: optional
 * authority, absolute path, no query or fragment, percent escapes decoded.
 */
#include "thumbnailer/file_uri.h"

#include "platform/ascii_case.h"

namespace {

bool equal_ignoring_case(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    // Both strings must end together, so "local" against "localhost" is false.
    return i == a.size() && b[i] == '\0';
}

bool is_alpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length of the scheme that argument starts with, followed by ':', or
// 0: a letter, then letters, digits, '+', '-' and '.'.
std::size_t scheme_length(const std::string& argument) {
    if (argument.empty() || !is_alpha(argument[0])) return 0;
    std::size_t i = 1;
    while (i < argument.size() &&
           (is_alpha(argument[i]) || (argument[i] >= '0' && argument[i] <= '9') ||
            argument[i] == '+' || argument[i] == '-' || argument[i] == '.'))
        ++i;
    // A scheme needs its ':'; "C:/dir" has a scheme of length 1, but "/d" is not "//", so it stays
    // a path.
    return i < argument.size() && argument[i] == ':' ? i : 0;
}

}  // namespace

const char* path_from_argument(const std::string& argument, std::string& path) {
    const std::size_t scheme = scheme_length(argument);
    const bool is_file = scheme == 4 && equal_ignoring_case(argument.substr(0, 4), "file");
    if (scheme == 0 || (!is_file && argument.compare(scheme + 1, 2, "//") != 0)) {
        path = argument;
        return nullptr;
    }
    if (!is_file) return "not a local file: only file:// URIs are read";

    // Drops "file:"; the rest is "//authority/path" or directly "/path".
    std::string rest = argument.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        const std::size_t slash = rest.find('/', 2);
        // With no '/' after the authority, a length of npos takes the rest of the string as the
        // host.
        const std::string host = rest.substr(2, slash == std::string::npos ? slash : slash - 2);
        if (!host.empty() && !equal_ignoring_case(host, "localhost"))
            return "a file URI of another host";
        // An authority without a path leaves rest empty, which the next check refuses.
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    if (rest.empty() || rest[0] != '/') return "a file URI without an absolute path";
    if (rest.find_first_of("?#") != std::string::npos) return "a file URI with a query or fragment";

    path.clear();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Two characters must follow the '%': "/a%4" is broken; "%41" decodes to 4 * 16 + 1 = 65.
        const int high = i + 2 < rest.size() ? hex_value(rest[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(rest[i + 2]) : -1;
        if (low < 0) return "a file URI with a broken %-escape";
        const char c = static_cast<char>(high * 16 + low);
        // Decoded, these would add a separator to the path or cut it short as a C string.
        if (c == '\0' || c == '/') return "a file URI with an escaped '/' or NUL";
        path += c;
        i += 2;
    }
    return nullptr;
}
