// The screen layout derived from the CRTC registers and the screen mode, and
// the pixel fetch that the GIF encoder calls for every output pixel.
//
// Raster line n of every character row lies in the n-th 2048-byte block of
// the 16 KB screen page; with overscan the screen runs on into the next page.
#pragma once

#include <cstdint>

#include "snapshot/screen_image.h"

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

// Program-wide; rewritten by every conversion.
extern ScreenGeometry screen_geometry;

// Fills screen_geometry from crtc_regs, scr_mode and the factors (a factor of
// 0 becomes the mode's default) and sets width, height, numcolours and
// colour_bits of image. Also works out, once per conversion, the row starts,
// column bytes and pens that fetch_pixel looks up for every pixel. Cannot
// fail; allocates nothing.
void derive_geometry(ScreenImage& image);

// The pen of output pixel (x, y), 0 <= x < width, 0 <= y < height, read from
// screen_buffer with the bit layout of the mode, as laid out by the last
// derive_geometry. Never -1, never reads outside the 32 KB buffer or its
// tables, whatever x and y.
int fetch_pixel(uint16_t x, uint16_t y);

// What fetch_pixel needs, worked out once per conversion, in one block so
// that one base address reaches all of it. The tables take any 16-bit
// coordinate, so no pixel position can read outside them; only the first
// width and height entries are ever written (and made resident).
struct FetchTables {
    // column[x]: the column byte of output pixel x, plus the pixel's place
    // inside that byte times 65536. The place lies above the 32 KB fold, so
    // the whole entry can be added to a row start.
    uint32_t column[65536];
    // row_start[y]: the buffer offset of column byte 0 of output row y before
    // the fold, modulo 65536; with overscan it includes the page that a row
    // start past the 2048-byte block runs on into.
    uint16_t row_start[65536];
    // pen_of[b * 8 + p]: the pen of pixel place p of byte b in the mode.
    const uint8_t* pen_of;
    // The fold of an offset into the buffer: 16 KB, or 32 KB with overscan.
    uint32_t offset_mask;
    // row_pens[x]: the pen of output pixel x of every output row whose row
    // start is row_pens_start (above 65535: none yet). The pictures are at
    // most 40800 pixels wide, which leaves room behind the last pen for the
    // 8-byte stores of fetch_row.
    uint8_t row_pens[65536];
    uint32_t row_pens_start;
    // byte_pens[b * byte_stride + i]: the pen of output pixel i of the
    // byte_width output pixels that column byte b makes (pixel_p_byte
    // places, each hfactor times); byte_stride is byte_width rounded up to
    // 8, and 0 when that would exceed MAX_BYTE_WIDTH.
    static constexpr unsigned MAX_BYTE_WIDTH = 80;
    uint8_t byte_pens[256 * MAX_BYTE_WIDTH];
    unsigned byte_width;
    unsigned byte_stride;
};

extern FetchTables fetch_tables;

// fetch_pixel as a type, for the encoder's templates (gif_write_image), which
// then inline its table loads into the compressor's loop.
struct FetchPixel {
    int operator()(uint16_t x, uint16_t y) const {
        const FetchTables& t = fetch_tables;
        uint32_t column = t.column[x];
        // The column byte is added after the row start's reduction modulo
        // 2048, so a row running past its block reads on into the bytes
        // after it.
        uint32_t offset = (t.row_start[y] + column) & t.offset_mask;
        return t.pen_of[screen_buffer[offset] * 8u + (column >> 16)];
    }
};

// Makes fetch_tables.row_pens the pens of output row y (0 <= y < height).
void fetch_row(uint16_t y);

// fetch_pixel by rows, for the encoder (a row source, see
// gif/pixel_source.h): row(y) decodes output row y into fetch_tables.row_pens
// unless it holds that row's pens already, as it does for the rows that
// repeat the same screen line (the vertical factor). row(y) needs
// 0 <= y < height; operator() is fetch_pixel.
struct FetchPixelRows {
    const uint8_t* row(uint16_t y) {
        fetch_row(y);
        return fetch_tables.row_pens;
    }
    int operator()(uint16_t x, uint16_t y) const { return FetchPixel{}(x, y); }
};
