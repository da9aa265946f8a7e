// Case folding of ASCII letters, the only case the program knows: option
// letters, data-file keywords, wildcard matching and device names all
// compare A to Z and a to z alike, and leave every other byte, those of
// UTF-8 names included, as it is, whatever the locale says.
#pragma once

// c with a to z made A to Z; every other value unchanged.
constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
