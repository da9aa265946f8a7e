// The pixel source of the GIF encoder: the image rectangle and the callable
// that gives the colour index of each of its pixels.
#pragma once

#include <cstdint>

// The contract of a pixel source, a plain function as here or any callable
// object that the encoder's templates take instead (so that the compiler can
// inline it into the compressor's loop): called as pixel(x, y), it returns
// the colour index (0 to the colour-table size - 1) of pixel (x, y); never
// -1, which would end the image. It is called once per pixel of the
// rectangle, in row order from the top left, and must not call the encoder.
using PixelCallback = int (*)(uint16_t x, uint16_t y);

// The image rectangle as written in the image descriptor.
struct ImageRect {
    uint16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;
};
