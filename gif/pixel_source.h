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

// The colour index of the next pixel of s's rectangle, or -1 after the last
// one (at once for a width or height of 0); moves s on. Defined here so that
// a loop that walks a copy of pixel_source keeps the counters in registers.
inline int next_pixel_of(PixelSource& s) {
    if (s.y >= s.height) return -1;
    const uint16_t x = static_cast<uint16_t>(s.left + s.x);
    const uint16_t y = static_cast<uint16_t>(s.top + s.y);
    if (++s.x >= s.width) {
        // A width of 0 has no pixels: without this test every row would
        // yield the pixel at column left. Tested here, at the end of a row,
        // it costs nothing in the common case.
        if (s.width == 0) {
            s.x = 0;
            return -1;
        }
        s.x = 0;
        ++s.y;
    }
    // The counters move on before the call (the callback never touches the
    // encoder), so the call is the last thing done and needs no frame.
    return s.callback(x, y);
}

// next_pixel_of (pixel_source).
int next_pixel();
