#include "gif/pixel_source.h"

PixelSource pixel_source;

int next_pixel() {
    PixelSource& s = pixel_source;
    // A width of 0 has no pixels: without this test every row would yield
    // the pixel at column left.
    if (s.y >= s.height || s.width == 0) return -1;
    const uint16_t x = static_cast<uint16_t>(s.left + s.x);
    const uint16_t y = static_cast<uint16_t>(s.top + s.y);
    if (++s.x >= s.width) {
        s.x = 0;
        ++s.y;
    }
    // The counters move on before the call (the callback never touches the
    // encoder), so the call is the last thing done and needs no frame.
    return s.callback(x, y);
}
