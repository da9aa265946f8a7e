// Fixtures shared by the end-to-end tests: a tiny screen whose whole GIF is
// known byte for byte, the colour tables of the default inks, and the fixed
// parts of a GIF file of this program.
#pragma once

#include <string>

#include "test_support.h"

// The smallest useful screen: mode 1, one character of two bytes by one
// raster line at 0xC000, so the picture is 8 x 1 pixels. Its first byte 0x88
// gives screen pixel 0 pen 3 and the other seven pen 0.
inline SnapshotFields tiny_spec() {
    SnapshotFields fields;
    fields.crtc[1] = 1;
    fields.crtc[6] = 1;
    fields.crtc[9] = 0;
    fields.ram[0xC000] = 0x88;
    return fields;
}

inline Bytes tiny_snapshot() {
    return make_snapshot(tiny_spec());
}

// Colour tables of the default inks 1, 24, 20, 6 (and for 16 pens 26, 0, 2,
// 8, 10, 12, 14, 16, 18, 22, 24, 16), scaled from 6 to 8 bits.
inline const Bytes COLOUR_4 = {0xA5, 0xA5, 0xA5, 0xC2, 0x00, 0xC2,
                               0x00, 0x00, 0x00, 0x00, 0xA1, 0xCA};
inline const Bytes GREEN_4 = {0x00, 0x91, 0x00, 0x00, 0x48, 0x00,
                              0x00, 0x28, 0x00, 0x00, 0x79, 0x00};
inline const Bytes COLOUR_2 = {0xA5, 0xA5, 0xA5, 0xC2, 0x00, 0xC2};
inline const Bytes COLOUR_16 = {
    0xA5, 0xA5, 0xA5, 0xC2, 0x00, 0xC2, 0x00, 0x00, 0x00, 0x00, 0xA1, 0xCA, 0xAE, 0xF2, 0x00, 0xA5,
    0xA5, 0xA5, 0x71, 0xE6, 0x81, 0xFF, 0x00, 0xE2, 0xEA, 0xEA, 0x00, 0xFF, 0x00, 0x00, 0xF2, 0xAA,
    0x00, 0x00, 0x00, 0xAE, 0x00, 0xE6, 0x00, 0x00, 0xBA, 0x00, 0xC2, 0x00, 0xC2, 0x00, 0x00, 0xAE};

// The head of a GIF87a file of this program up to the LZW code size byte.
inline Bytes gif_head(int width, int height, const Bytes& table) {
    const uint8_t flags = table.size() == 6 ? 0xD0 : table.size() == 12 ? 0xD1 : 0xD3;
    const uint8_t w0 = width & 0xFF, w1 = width >> 8, h0 = height & 0xFF, h1 = height >> 8;
    const Bytes screen = {'G', 'I', 'F', '8', '7', 'a', w0, w1, h0, h1, flags, 0, 0};
    const Bytes descriptor = {0x2C, 0, 0, 0, 0, w0, w1, h0, h1, 0x00};
    const uint8_t code_size = table.size() == 48 ? 4 : 2;
    // Byte by byte into a vector of the whole size: GCC 12 wrongly reports
    // an out-of-bounds copy (-Warray-bounds, -Wstringop-overflow) for an
    // insert that grows a vector whose size it knows.
    Bytes gif;
    gif.reserve(screen.size() + table.size() + descriptor.size() + 1);
    for (const Bytes* part : {&screen, &table, &descriptor})
        for (uint8_t b : *part) gif.push_back(b);
    gif.push_back(code_size);
    return gif;
}

// A whole file: the head, the data sub-blocks, block terminator and trailer.
inline Bytes gif_file(int width, int height, const Bytes& table, const Bytes& sub_blocks) {
    Bytes gif = gif_head(width, height, table);
    gif.insert(gif.end(), sub_blocks.begin(), sub_blocks.end());
    gif.push_back(0x00);
    gif.push_back(0x3B);
    return gif;
}
