// The file that the thumbnailer's input argument names: a path, or a
// file:// URI as file managers give them (GNOME's and Thunar's %u; Dolphin
// hands a plain path).
#pragma once

#include <string>

// Sets path to the file that argument names and returns nullptr, or
// returns why it names none. An argument that starts with a URI scheme and
// "//", or with "file:", is a URI: only file URIs of this host are taken
// (an empty authority or "localhost"), their escapes decoded (%XX, either
// case); an escaped '/' or NUL, a query or a fragment is refused, as GLib
// refuses them. Anything else is a path, taken as it is.
const char* path_from_argument(const std::string& argument, std::string& path);
