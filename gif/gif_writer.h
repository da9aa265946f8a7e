// The GIF87a stream writer: one encoder for the whole program, writing one
// file at a time through module-level state. Driven in this order:
// gif_begin once, gif_set_colour any number of times, gif_write_image once,
// gif_end once. It prints nothing; failures are result codes:
//   0 done, 1 the file cannot be created, 2 a write failed, 3 out of memory.
#pragma once

#include <cstdint>

#include "gif/pixel_source.h"

// Creates (or empties) the file, writes the header and the logical screen
// descriptor, and prepares an all-black global colour table of
// 2^count_bits(colours) entries. colours is 1 to 256, resolution 1 to 8 bits
// per component. Returns 0, 1, 2 or 3; after 2 or 3 the file is closed and
// the table freed, and nothing more is written.
int gif_begin(const char* name, uint16_t width, uint16_t height, int16_t colours,
              int16_t resolution);

// Sets colour-table entry index from components of the resolution given to
// gif_begin (0 to 2^resolution - 1), scaled to 8 bits.
void gif_set_colour(int16_t index, int16_t red, int16_t green, int16_t blue);

// Writes the colour table, the image descriptor, the LZW code size, the
// compressed pixels of the rectangle taken a row at a time from rows (see
// pixel_source.h), and the block terminator. A negative width or height
// stands for the whole logical screen (with left or top 0); negative left
// and top become 0. Returns 0, 2 or 3 (no memory for the compressor's
// tables, after the code size is written).
int gif_write_image(int16_t left, int16_t top, int16_t width, int16_t height, RowSource rows);

// The same with the pixels from a pixel callback, called once per pixel in
// row order; a -1 ends the image there. Returns 0, 2 or 3 (also, before
// anything is written, when there is no memory for a row of pixels).
int gif_write_image(int16_t left, int16_t top, int16_t width, int16_t height, PixelCallback pixel);

// Writes the trailer, flushes and closes the file and frees the colour
// table. Returns 0, or 2 when the trailer, the flush or the close failed;
// the file is closed either way.
int gif_end();

// The number of bits needed to index n entries (0 for 0, 1 for 1 and 2).
int count_bits(uint16_t n);
