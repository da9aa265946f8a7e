// The pixel source of the GIF encoder: the image rectangle and the callable
// that gives the colour index of each of its pixels.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

// The contract of a pixel source, a plain function as here or any callable
// object that the encoder's templates take instead (so that the compiler can
// inline it into the compressor's loop): called as pixel(x, y), it returns
// the colour index (0 to the colour-table size - 1) of pixel (x, y); never
// -1, which would end the image. It is called once per pixel of the
// rectangle, in row order from the top left, and must not call the encoder.
using PixelCallback = int (*)(uint16_t x, uint16_t y);

// A pixel source class may also hand out whole rows, with a member
//     const uint8_t* row(uint16_t y)
// that returns the colour indices of row y, element x for pixel (x, y), for
// every 16-bit x (so 65536 readable bytes), valid until its next call. The
// compressor then asks for each row of the rectangle once, in order, instead
// of calling the source per pixel, and its pixel loop makes no call. The
// colour indices keep the contract above.
template <class Pixel, class = void>
struct is_row_source : std::false_type {};
template <class Pixel>
struct is_row_source<Pixel, std::void_t<decltype(std::declval<Pixel&>().row(uint16_t{}))>>
    : std::true_type {};

// The image rectangle as written in the image descriptor.
struct ImageRect {
    uint16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;
};
