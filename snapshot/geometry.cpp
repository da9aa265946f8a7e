#include "snapshot/geometry.h"

#include <cstring>

#include "snapshot/screen_image.h"

ScreenGeometry screen_geometry;
FetchTables fetch_tables;

namespace {

struct ModeConstants {
    int16_t pixel_p_byte;
    int16_t numcolours;
    int16_t default_hfactor;
    int16_t default_vfactor;  // 0: left to the common default of 1
};

constexpr ModeConstants MODES[3] = {{2, 16, 2, 0}, {4, 4, 1, 0}, {8, 2, 1, 2}};

constexpr int pen_in_byte(int mode, unsigned b, unsigned p) {
    switch (mode) {
        case 0: {
            // Mode 0 interleaves the four pen bits of two pixels.
            unsigned bits = (p % 2 == 0) ? b : b << 1;
            return static_cast<int>(((bits >> 7) & 1) | ((bits >> 2) & 2) | ((bits >> 3) & 4) |
                                    ((bits << 2) & 8));
        }
        case 1:
            p %= 4;
            return static_cast<int>(((b >> (7 - p)) & 1) | (((b >> (3 - p)) & 1) << 1));
        default:
            return static_cast<int>((b >> (7 - p % 8)) & 1);
    }
}

// PEN_TABLES[mode][b * 8 + p]: the pen of pixel place p of byte b, worked
// out by the compiler.
struct PenTables {
    uint8_t pens[3][256 * 8];
};

constexpr PenTables make_pen_tables() {
    PenTables t{};
    for (int mode = 0; mode < 3; ++mode)
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned p = 0; p < 8; ++p)
                t.pens[mode][b * 8 + p] = static_cast<uint8_t>(pen_in_byte(mode, b, p));
    return t;
}

constexpr PenTables PEN_TABLES = make_pen_tables();

void prepare_fetch(uint16_t width, uint16_t height) {
    const ScreenGeometry& g = screen_geometry;
    // All address arithmetic is 16-bit and wraps modulo 65536 on purpose.
    for (unsigned y = 0; y < height; ++y) {
        uint16_t ys = static_cast<uint16_t>(y / g.vfactor);
        uint16_t line = static_cast<uint16_t>(ys % g.raster_p_char);
        uint16_t row = static_cast<uint16_t>(ys / g.raster_p_char);
        uint16_t a = static_cast<uint16_t>(row * g.horiz_chars + g.scr_offset);
        uint16_t start = static_cast<uint16_t>(line * 2048 + a % 2048);
        // A row start past the 2048-byte block continues in the next 16 KB
        // page; offsets beyond the 32 KB held fold back into it (the mask).
        if (g.overscan) start = static_cast<uint16_t>(start + (a / 2048) * 16384);
        fetch_tables.row_start[y] = start;
    }
    for (unsigned x = 0; x < width; ++x) {
        unsigned xs = x / static_cast<unsigned>(g.hfactor);
        unsigned ppb = static_cast<unsigned>(g.pixel_p_byte);
        fetch_tables.column[x] = (xs / ppb) | (xs % ppb) << 16;
    }
    fetch_tables.pen_of = PEN_TABLES.pens[g.scr_mode < 2 ? g.scr_mode : 2];
    fetch_tables.offset_mask = g.overscan ? 0x7FFF : 0x3FFF;
    fetch_tables.row_pens_start = 0x10000;

    const unsigned byte_width = static_cast<unsigned>(g.pixel_p_byte * g.hfactor);
    const unsigned stride = (byte_width + 7) / 8 * 8;
    fetch_tables.byte_width = byte_width;
    fetch_tables.byte_stride = stride <= FetchTables::MAX_BYTE_WIDTH ? stride : 0;
    for (unsigned b = 0; b < 256 && fetch_tables.byte_stride != 0; ++b)
        for (unsigned i = 0; i < byte_width; ++i)
            fetch_tables.byte_pens[b * stride + i] =
                fetch_tables.pen_of[b * 8 + i / static_cast<unsigned>(g.hfactor)];
}

}  // namespace

void derive_geometry(ScreenImage& image) {
    ScreenGeometry& g = screen_geometry;
    g.scr_offset = static_cast<int16_t>((crtc_regs[12] & 3) * 512 + crtc_regs[13] * 2);
    g.overscan = (crtc_regs[12] & 0x0C) == 0x0C ? 1 : 0;
    g.horiz_chars = static_cast<int16_t>(crtc_regs[1] * 2);
    g.vert_chars = static_cast<int16_t>(crtc_regs[6] & 0x7F);
    g.raster_p_char = static_cast<int16_t>((crtc_regs[9] & 0x1F) + 1);

    const ModeConstants& mode = MODES[g.scr_mode < 3 ? g.scr_mode : 0];
    g.pixel_p_byte = mode.pixel_p_byte;
    image.numcolours = mode.numcolours;
    image.colour_bits = 6;
    if (g.hfactor == 0) g.hfactor = mode.default_hfactor;
    if (g.vfactor == 0 && mode.default_vfactor != 0) g.vfactor = mode.default_vfactor;
    if (g.vfactor == 0) g.vfactor = 1;

    // At most 8 * 510 * 10 = 40800 and 127 * 32 * 10 = 40640: unsigned 16-bit.
    image.width = static_cast<uint16_t>(g.pixel_p_byte * g.horiz_chars * g.hfactor);
    image.height = static_cast<uint16_t>(g.vert_chars * g.raster_p_char * g.vfactor);
    prepare_fetch(image.width, image.height);
}

int fetch_pixel(uint16_t x, uint16_t y) {
    return FetchPixel{}(x, y);
}

void fetch_row(uint16_t y) {
    FetchTables& t = fetch_tables;
    const uint16_t start = t.row_start[y];
    if (start == t.row_pens_start) return;  // the same bytes as the row before
    t.row_pens_start = start;
    const ScreenGeometry& g = screen_geometry;
    const unsigned bytes = static_cast<unsigned>(g.horiz_chars);
    if (t.byte_stride == 0) {
        // Factors beyond any command line: pixel by pixel.
        const uint16_t width = static_cast<uint16_t>(bytes * t.byte_width);
        for (uint16_t x = 0; x < width; ++x)
            t.row_pens[x] = static_cast<uint8_t>(fetch_pixel(x, y));
        return;
    }
    // The pens of each column byte, all its output pixels at once, in 8-byte
    // stores that may run past the byte's pixels into the next ones' places.
    // Everything in locals: the byte stores could alias the tables' fields.
    const uint8_t* const buffer = screen_buffer;
    const uint8_t* const byte_pens = t.byte_pens;
    const unsigned mask = t.offset_mask, stride = t.byte_stride, width = t.byte_width;
    uint8_t* out = t.row_pens;
    if (stride == 8) {  // every mode with its default factors
        for (unsigned column = 0; column < bytes; ++column, out += width)
            std::memcpy(out, &byte_pens[buffer[(start + column) & mask] * 8u], 8);
        return;
    }
    for (unsigned column = 0; column < bytes; ++column, out += width) {
        const uint8_t* pens = &byte_pens[buffer[(start + column) & mask] * stride];
        for (unsigned i = 0; i < stride; i += 8) std::memcpy(out + i, pens + i, 8);
    }
}
