/*
 * Builds a ScreenLayout from the mode and CRTC registers, then maps each screen pixel to a byte
 * and to bits within that byte. screen_offset gives the 16-bit offset from the screen page,
 * buffer_offset folds it into the buffer held, and ram_address adds the page base. pen_in_byte and
 * with_pen read and write pen bits through PEN_BITS, and model_pixel chains these after dividing
 * output coordinates by the factors.
 */
#include "screen_address.h"

namespace {

// Bit of the screen byte that carries pen bit i of the leftmost pixel of
// the byte; the pixel at place p within the byte uses the bit p places
// lower. Mode 0 interleaves the four pen bits of its two pixels.
constexpr int PEN_BITS[3][4] = {{7, 3, 5, 1}, {7, 3, -1, -1}, {7, -1, -1, -1}};
constexpr int PEN_BIT_COUNT[3] = {4, 2, 1};

}  // namespace

ScreenLayout screen_layout(int mode, const uint8_t* crtc, int hfactor, int vfactor) {
    static const int DEFAULT_HFACTOR[3] = {2, 1, 1}, DEFAULT_VFACTOR[3] = {1, 1, 2};
    ScreenLayout l;
    l.mode = mode;
    // The mode indexes the tables here and above, so it must be 0 to 2; 2 << mode gives 2, 4 or 8
    // pixels per byte.
    l.pixel_p_byte = 2 << mode;
    l.horiz_chars = crtc[1] * 2;
    l.vert_chars = crtc[6] & 0x7F;
    l.raster_p_char = (crtc[9] & 0x1F) + 1;
    // With R12 = 0x3C and R13 = 0x10 this gives offset 0 * 512 + 32 = 32 and overscan set, and the
    // base below is 3 * 16384 = 0xC000.
    l.scr_offset = (crtc[12] & 3) * 512 + crtc[13] * 2;
    l.overscan = (crtc[12] & 0x0C) == 0x0C;
    l.base = static_cast<uint16_t>(((crtc[12] >> 4) & 3) * 16384);
    l.hfactor = hfactor != 0 ? hfactor : DEFAULT_HFACTOR[mode];
    l.vfactor = vfactor != 0 ? vfactor : DEFAULT_VFACTOR[mode];
    l.width = static_cast<uint32_t>(l.pixel_p_byte * l.horiz_chars * l.hfactor);
    l.height = static_cast<uint32_t>(l.vert_chars * l.raster_p_char * l.vfactor);
    return l;
}

uint16_t screen_offset(const ScreenLayout& l, uint32_t xs, uint32_t ys) {
    const uint32_t line = ys % static_cast<uint32_t>(l.raster_p_char);
    const uint32_t row = ys / static_cast<uint32_t>(l.raster_p_char);
    const uint32_t a = (row * static_cast<uint32_t>(l.horiz_chars) + l.scr_offset) & 0xFFFF;
    uint32_t offset =
        (line * 2048 + a % 2048 + xs / static_cast<uint32_t>(l.pixel_p_byte)) & 0xFFFF;
    // With rows of 96 bytes starting at offset 32, row 21 starts at a = 2048, so a % 2048 is 0 and
    // one page of 16384 is added.
    if (l.overscan) offset = (offset + (a / 2048) * 16384) & 0xFFFF;
    return static_cast<uint16_t>(offset);
}

uint32_t buffer_offset(const ScreenLayout& l, uint32_t xs, uint32_t ys) {
    return screen_offset(l, xs, ys) % (l.overscan ? 32768u : 16384u);
}

uint16_t ram_address(const ScreenLayout& l, uint32_t xs, uint32_t ys) {
    return static_cast<uint16_t>(l.base + buffer_offset(l, xs, ys));
}

int pen_in_byte(int mode, unsigned b, unsigned p) {
    int pen = 0;
    for (int i = 0; i < PEN_BIT_COUNT[mode]; ++i)
        pen |= static_cast<int>((b >> (PEN_BITS[mode][i] - static_cast<int>(p))) & 1) << i;
    return pen;
}

uint8_t with_pen(int mode, unsigned b, unsigned p, int pen) {
    for (int i = 0; i < PEN_BIT_COUNT[mode]; ++i) {
        const unsigned mask = 1u << (PEN_BITS[mode][i] - static_cast<int>(p));
        b = (pen >> i) & 1 ? b | mask : b & ~mask;
    }
    return static_cast<uint8_t>(b);
}

int model_pixel(const ScreenLayout& l, const uint8_t* buffer, uint32_t x, uint32_t y) {
    const uint32_t xs = x / static_cast<uint32_t>(l.hfactor);
    const uint32_t ys = y / static_cast<uint32_t>(l.vfactor);
    return pen_in_byte(l.mode, buffer[buffer_offset(l, xs, ys)],
                       xs % static_cast<uint32_t>(l.pixel_p_byte));
}
