// The screen a thumbnail is made of: a snapshot read with the converter's
// own reader and laid out with muralis's defaults (the built-in colours, the
// mode's own factors), its messages held back, since a thumbnail has no
// console: a warning about a snapshot that converts is no concern of a
// thumbnail's, and the message of one that fails becomes the reason given.
#pragma once

#include <cstddef>
#include <string>

#include "snapshot/screen_image.h"

// The screen under conversion as muralis draws it by default.
class ThumbnailScreen {
  public:
    ThumbnailScreen() : image_(1, 0, 0) {}

    // Reads the snapshot at path, or the size bytes at data (which must
    // outlive the drawing), and lays out its screen. Returns "" when the
    // screen has a picture, else why not, in one line: the reader's last
    // message without its "ERROR: " ("Not a Snapshot file.", "Cannot open
    // PATH"), or "The screen has no picture: it is W x H pixels."
    std::string read(const char* path);
    std::string read(const unsigned char* data, std::size_t size);

    const ScreenImage& image() const { return image_; }

  private:
    template <typename Prepare>
    std::string read_with(Prepare prepare);

    ScreenImage image_;
};
