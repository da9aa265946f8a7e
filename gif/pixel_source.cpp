#include "gif/pixel_source.h"

PixelSource pixel_source;

int next_pixel() {
    PixelSource& s = pixel_source;
    // A width of 0 has no pixels: without this test every row would yield
    // the pixel at column left.
    if (s.y >= s.height || s.width == 0) return -1;
    int pixel = s.callback(static_cast<uint16_t>(s.left + s.x), static_cast<uint16_t>(s.top + s.y));
    if (++s.x >= s.width) {
        s.x = 0;
        ++s.y;
    }
    return pixel;
}
