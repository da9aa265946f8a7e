#include "snapshot/geometry.h"

#include <cstring>

#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"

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

// What fetch_pixel and fetch_row need of the layout of the last
// derive_geometry, as unsigned values; the divisors start at 1, so that no
// call divides by zero, whenever it comes.
struct FetchLayout {
    unsigned hfactor = 1, vfactor = 1, pixel_p_byte = 1, raster_p_char = 1;
    unsigned horiz_chars = 0, scr_offset = 0;
    bool overscan = false;
    const uint8_t* pen_of = PEN_TABLES.pens[0];  // pen_of[b * 8 + p], p the place
    unsigned offset_mask = 0x3FFF;      // the fold into the buffer: 16 KB, or 32 KB with overscan
    unsigned row_pens_start = 0x10000;  // the row start of the pens in row_pens (none yet)
    // A column byte makes byte_width output pixels (pixel_p_byte places,
    // each hfactor times); their pens for byte value b lie at
    // byte_pens[b * byte_stride], byte_stride being byte_width rounded up to
    // 8, or 0 when that is above MAX_BYTE_WIDTH.
    unsigned byte_width = 0, byte_stride = 0;
};

constexpr unsigned MAX_BYTE_WIDTH = 80;

FetchLayout layout;
// The pens of the output row fetch_row made last. The pictures are at most
// 40800 pixels wide, which leaves room behind the last pen for the 8-byte
// stores of fetch_row. Zero-initialised, so only the pages of the first
// width bytes become resident.
uint8_t row_pens[65536];
uint8_t byte_pens[256 * MAX_BYTE_WIDTH];

void prepare_fetch(const ScreenGeometry& g) {
    FetchLayout& t = layout;
    t.hfactor = static_cast<unsigned>(g.hfactor);
    t.vfactor = static_cast<unsigned>(g.vfactor);
    t.pixel_p_byte = static_cast<unsigned>(g.pixel_p_byte);
    t.raster_p_char = static_cast<unsigned>(g.raster_p_char);
    t.horiz_chars = static_cast<unsigned>(g.horiz_chars);
    t.scr_offset = static_cast<unsigned>(g.scr_offset);
    t.overscan = g.overscan != 0;
    t.pen_of = PEN_TABLES.pens[g.scr_mode < 2 ? g.scr_mode : 2];
    t.offset_mask = g.overscan ? 0x7FFF : 0x3FFF;
    t.row_pens_start = 0x10000;

    t.byte_width = t.pixel_p_byte * t.hfactor;
    const unsigned stride = (t.byte_width + 7) / 8 * 8;
    t.byte_stride = stride <= MAX_BYTE_WIDTH ? stride : 0;
    for (unsigned b = 0; b < 256 && t.byte_stride != 0; ++b)
        for (unsigned i = 0; i < t.byte_width; ++i)
            byte_pens[b * stride + i] = t.pen_of[b * 8 + i / t.hfactor];
}

// The buffer offset of column byte 0 of output row y before the fold,
// modulo 65536; with overscan it includes the page that a row start past
// the 2048-byte block runs on into. All address arithmetic is 16-bit and
// wraps modulo 65536 on purpose.
uint16_t row_start(uint16_t y) {
    const FetchLayout& t = layout;
    uint16_t ys = static_cast<uint16_t>(y / t.vfactor);
    uint16_t line = static_cast<uint16_t>(ys % t.raster_p_char);
    uint16_t row = static_cast<uint16_t>(ys / t.raster_p_char);
    uint16_t a = static_cast<uint16_t>(row * t.horiz_chars + t.scr_offset);
    uint16_t start = static_cast<uint16_t>(line * 2048 + a % 2048);
    // A row start past the 2048-byte block continues in the next 16 KB
    // page; offsets beyond the 32 KB held fold back into it (the mask).
    if (t.overscan) start = static_cast<uint16_t>(start + (a / 2048) * 16384);
    return start;
}

}  // namespace

void derive_geometry(ScreenImage& image) {
    ScreenGeometry g = screen_geometry();  // the factors and the mode as stored
    const uint8_t* const crtc = crtc_regs();
    g.scr_offset = static_cast<int16_t>((crtc[12] & 3) * 512 + crtc[13] * 2);
    g.overscan = (crtc[12] & 0x0C) == 0x0C ? 1 : 0;
    g.horiz_chars = static_cast<int16_t>(crtc[1] * 2);
    g.vert_chars = static_cast<int16_t>(crtc[6] & 0x7F);
    g.raster_p_char = static_cast<int16_t>((crtc[9] & 0x1F) + 1);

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
    set_screen_geometry(g);
    prepare_fetch(g);
}

int fetch_pixel(uint16_t x, uint16_t y) {
    const FetchLayout& t = layout;
    const unsigned xs = x / t.hfactor;
    // The column byte is added after the row start's reduction modulo 2048,
    // so a row running past its block reads on into the bytes after it.
    const unsigned offset = (row_start(y) + xs / t.pixel_p_byte) & t.offset_mask;
    return t.pen_of[screen_buffer()[offset] * 8u + xs % t.pixel_p_byte];
}

const uint8_t* fetch_row(uint16_t y) {
    FetchLayout& t = layout;
    const uint16_t start = row_start(y);
    if (start == t.row_pens_start) return row_pens;  // the bytes of the row before
    t.row_pens_start = start;
    const unsigned bytes = t.horiz_chars;
    if (t.byte_stride == 0) {
        // Factors beyond any command line: pixel by pixel.
        const uint16_t width = static_cast<uint16_t>(bytes * t.byte_width);
        for (uint16_t x = 0; x < width; ++x) row_pens[x] = static_cast<uint8_t>(fetch_pixel(x, y));
        return row_pens;
    }
    // The pens of each column byte, all its output pixels at once, in 8-byte
    // stores that may run past the byte's pixels into the next ones' places.
    // Everything in locals: the byte stores could alias the layout's fields.
    const uint8_t* const buffer = screen_buffer();
    const unsigned mask = t.offset_mask, stride = t.byte_stride, width = t.byte_width;
    uint8_t* out = row_pens;
    if (stride == 8) {  // every mode with its default factors
        for (unsigned column = 0; column < bytes; ++column, out += width)
            std::memcpy(out, &byte_pens[buffer[(start + column) & mask] * 8u], 8);
        return row_pens;
    }
    for (unsigned column = 0; column < bytes; ++column, out += width) {
        const uint8_t* pens = &byte_pens[buffer[(start + column) & mask] * stride];
        for (unsigned i = 0; i < stride; i += 8) std::memcpy(out + i, pens + i, 8);
    }
    return row_pens;
}
