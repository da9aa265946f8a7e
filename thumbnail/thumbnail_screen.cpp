/*
 * Reads a snapshot through prepare_screen while std::cerr is pointed at a string, so the reader's
 * messages are captured rather than printed. read_with runs either form of the read and then puts
 * std::cerr back. A nonzero result becomes the last captured line. A zero-sized screen becomes a
 * message giving its size. An empty string means image() can be drawn.
 */
#include "thumbnail/thumbnail_screen.h"

#include <iostream>
#include <sstream>

#include "snapshot/prepare_screen.h"

namespace {

// The last line the reader printed, which says why it stopped (a warning
// may come before it), without its "ERROR: ".
std::string reason(const std::string& printed) {
    std::string line = printed;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    const std::size_t newline = line.rfind('\n');
    if (newline != std::string::npos) line.erase(0, newline + 1);
    if (line.compare(0, 7, "ERROR: ") == 0) line.erase(0, 7);
    // A failure that printed nothing still gets a reason.
    return line.empty() ? "the snapshot cannot be read" : line;
}

}  // namespace

template <typename Prepare>
std::string ThumbnailScreen::read_with(Prepare prepare) {
    std::ostringstream printed;
    std::streambuf* const standard_error = std::cerr.rdbuf(printed.rdbuf());
    const int result = prepare();
    // std::cerr is restored before anything else can print.
    std::cerr.rdbuf(standard_error);
    if (result != 0) return reason(printed.str());
    // A read can succeed and still lay out a screen of zero width or height, which draw_thumbnail
    // does not accept.
    if (image_.width == 0 || image_.height == 0) {
        return "The screen has no picture: it is " + std::to_string(image_.width) + " x " +
               std::to_string(image_.height) + " pixels.";
    }
    return "";
}

std::string ThumbnailScreen::read(const char* path) {
    return read_with([&] { return prepare_screen(image_, path); });
}

std::string ThumbnailScreen::read(const unsigned char* data, std::size_t size) {
    return read_with([&] { return prepare_screen(image_, data, size); });
}
