// Where the encoder's pixels come from: the image rectangle, and the source
// of its colour indices, a pixel at a time or a row at a time.
#pragma once

#include <cstdint>

// The image rectangle as written in the image descriptor. left + width and
// top + height never pass 65536: a row's pixels do not wrap.
struct ImageRect {
    uint16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;
};

// The pixel callback: called as pixel(x, y), it returns the colour index (0
// to the colour-table size - 1) of pixel (x, y); never -1, which ends the
// image early. It is called once per pixel of the rectangle, in row order
// from the top left, and must not call the encoder.
using PixelCallback = int (*)(uint16_t x, uint16_t y);

// A row source: row(context, y, count) returns the colour indices of row y
// of the rectangle, element i for pixel (left + i, y), valid until its next
// call. It is called once per row, from the top row down, and must not call
// the encoder. count comes in as the rectangle's width; a source that ends
// the image early lowers it to the pixels of this row that remain, and is
// not called again. Colour indices keep the pixel callback's contract.
struct RowSource {
    const uint8_t* (*row)(void* context, uint16_t y, uint16_t& count);
    void* context;
};
