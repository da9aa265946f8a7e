// Checks a GIF file that the encoder wrote against what it must hold, two
// ways: a strict reading of the file layout and the LZW code stream (one
// image, sub-blocks of 255 bytes but the last, the clear code first, the end
// code right after the last pixel at the width a decoder reads it, nothing
// after it but zero bits, then the terminator and the trailer, and the end of
// the file), and giflib's decoder (DGifSlurp), whose screen, colour table,
// image descriptor and pixels must all agree (giflib refuses an image of
// width or height 0, so such an image is read the strict way only).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ExpectedGif {
    uint16_t screen_width = 0;
    uint16_t screen_height = 0;
    int resolution = 0;                                 // bits per colour component, 1 to 8
    std::vector<uint8_t> colour_table;                  // 3 * T bytes, T a power of two
    uint16_t left = 0, top = 0, width = 0, height = 0;  // the image as written
    int code_size = 0;
    // The colour index of the pixel at (left + x, top + y).
    std::function<int(uint16_t x, uint16_t y)> pixel;
};

// Returns an empty text when the file at path is exactly as expected, else a
// description of the first difference.
std::string check_gif(const std::string& path, const ExpectedGif& expected);
