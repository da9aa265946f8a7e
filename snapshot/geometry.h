// The screen layout derived from the CRTC registers and the screen mode, and
// the pixel fetch: the pens of the picture a row at a time, as the export
// hands them to the GIF encoder, or one pixel at a time.
//
// Raster line n of every character row lies in the n-th 2048-byte block of
// the 16 KB screen page; with overscan the screen runs on into the next page.
#pragma once

#include <cstdint>

class ScreenImage;

// Fills screen_geometry (screen_state.h) from crtc_regs, scr_mode and the
// factors (a factor of 0 becomes the mode's default) and sets width, height,
// numcolours and colour_bits of image. Also works out, once per conversion,
// what fetch_pixel and fetch_row need. Cannot fail; allocates nothing.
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
