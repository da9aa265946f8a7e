// The pixel source of the GIF encoder: the image rectangle and the callback
// that gives the colour index of each of its pixels.
#pragma once

#include <cstdint>

// Returns the colour index (0 to the colour-table size - 1) of pixel (x, y);
// never -1, which would end the image. Called once per pixel of the
// rectangle, in row order from the top left; it must not call the encoder.
using PixelCallback = int (*)(uint16_t x, uint16_t y);

struct PixelSource {
    PixelCallback callback = nullptr;
    uint16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;
    uint16_t x = 0, y = 0;  // the pixel that comes next
};

// Set by gif_write_image before each image.
extern PixelSource pixel_source;

// The colour index of the next pixel of the rectangle, or -1 after the last
// one (at once for a width or height of 0).
int next_pixel();
