// The variable-length-code LZW compressor of GIF and its string table.
//
// Every code stands for a string of pixel values, held as a prefix code plus
// one suffix byte. The table lives on the heap only while an image is being
// compressed: 4096 suffix bytes, 4096 prefix codes and 9973 hash slots probed
// with a fixed step of 2039 (both prime, so every slot is visited).
#pragma once

#include <cstdint>

#include "gif/pixel_source.h"

// Compresses the pixels that source gives (until it returns -1) with LZW
// minimum code size cs, writing the data sub-blocks through the code packer.
// Returns 0, 2 when a sub-block could not be written, or 3 when the tables
// could not be allocated (nothing written then).
int lzw_compress(int cs, int (*source)());
// The same with next_pixel's walk of source (pixel_source for
// gif_write_image) as the pixel source: the walk runs inline in the
// compressor's loop on a copy of source, whose counters are stored back into
// source when the compression ends.
int lzw_compress(int cs, PixelSource& source);

// Empties the table and enters the first 2^cs + 2 codes.
void table_reset(int cs);
// Assigns the next free code to the string prefix + pixel and returns it,
// or -1 when the table already holds 4096 codes.
int table_add(int prefix, int pixel);
// The code of the string prefix + pixel, or -1 when the table has none. A
// prefix of -1 is a one-pixel string, its own code.
int table_find(int prefix, int pixel);
