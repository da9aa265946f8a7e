// The screen layout derived from the CRTC registers and the screen mode, and
// the pixel fetch that the GIF encoder calls for every output pixel.
//
// Raster line n of every character row lies in the n-th 2048-byte block of
// the 16 KB screen page; with overscan the screen runs on into the next page.
#pragma once

#include <cstdint>

class ScreenImage;

struct ScreenGeometry {
    int16_t hfactor = 0;  // each screen pixel becomes hfactor output pixels across
    int16_t vfactor = 0;  // ... and vfactor down
    uint8_t scr_mode = 0;
    int16_t scr_offset = 0;  // screen start inside its 2048-byte block, even, 0 to 2046
    int16_t pixel_p_byte = 0;
    int16_t horiz_chars = 0;  // bytes per character row and raster line
    int16_t vert_chars = 0;
    int16_t raster_p_char = 0;
    int16_t overscan = 0;
};

// The layout of the screen under conversion: program-wide, rewritten by
// every conversion (the factors by the ScreenImage constructor, scr_mode by
// the reader, the rest by derive_geometry).
const ScreenGeometry& screen_geometry();

// Store the factors (0 meaning the mode's default) and the screen mode (0
// to 2) for the next derive_geometry.
void set_screen_factors(int16_t hfactor, int16_t vfactor);
void set_screen_mode(uint8_t mode);

// Fills screen_geometry from crtc_regs, scr_mode and the factors (a factor of
// 0 becomes the mode's default) and sets width, height, numcolours and
// colour_bits of image. Also works out, once per conversion, what
// fetch_pixel and fetch_row need. Cannot fail; allocates nothing.
void derive_geometry(ScreenImage& image);

// The pen of output pixel (x, y), 0 <= x < width, 0 <= y < height, read from
// screen_buffer with the bit layout of the mode, as laid out by the last
// derive_geometry. Never -1, never reads outside the 32 KB buffer or its
// tables, whatever x and y.
int fetch_pixel(uint16_t x, uint16_t y);

// The pens of output row y, element x for output pixel (x, y) of every 16-bit
// x (65536 readable bytes; those of x >= width mean nothing), as fetch_pixel
// gives them; valid until the next call or derive_geometry. A row that
// starts at the same buffer offset as the row before, as the rows that
// repeat a screen line (the vertical factor) do, is not decoded again.
const uint8_t* fetch_row(uint16_t y);
