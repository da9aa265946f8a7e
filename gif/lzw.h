// The variable-length-code LZW compressor of GIF.
//
// Every code stands for a string of pixels, held in a string table as a
// prefix code plus one suffix byte. The table lives on the heap only while
// an image is being compressed.
#pragma once

#include "gif/pixel_source.h"

// Compresses the pixels of rect, taken a row at a time from rows, with LZW
// minimum code size cs (2 to 8), writing the data sub-blocks through the
// code packer. Returns 0, 2 when a sub-block could not be written, or 3
// when the tables could not be allocated (nothing written then).
int lzw_compress(int cs, const ImageRect& rect, RowSource rows);
