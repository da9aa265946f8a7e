#include "snapshot/geometry.h"

#include "snapshot/screen_image.h"

ScreenGeometry screen_geometry;

namespace {

struct ModeConstants {
    int16_t pixel_p_byte;
    int16_t numcolours;
    int16_t default_hfactor;
    int16_t default_vfactor;  // 0: left to the common default of 1
};

constexpr ModeConstants MODES[3] = {{2, 16, 2, 0}, {4, 4, 1, 0}, {8, 2, 1, 2}};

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
}

int fetch_pixel(uint16_t x, uint16_t y) {
    const ScreenGeometry& g = screen_geometry;
    // All address arithmetic is 16-bit and wraps modulo 65536 on purpose.
    uint16_t xs = static_cast<uint16_t>(x / g.hfactor);
    uint16_t ys = static_cast<uint16_t>(y / g.vfactor);
    uint16_t line = static_cast<uint16_t>(ys % g.raster_p_char);
    uint16_t row = static_cast<uint16_t>(ys / g.raster_p_char);
    uint16_t a = static_cast<uint16_t>(row * g.horiz_chars + g.scr_offset);
    uint16_t offset = static_cast<uint16_t>(line * 2048 + a % 2048 + xs / g.pixel_p_byte);
    if (g.overscan) {
        // A row start past the 2048-byte block continues in the next 16 KB
        // page; offsets beyond the 32 KB held fold back into it.
        offset = static_cast<uint16_t>(offset + (a / 2048) * 16384) % 32768;
    } else {
        offset %= 16384;
    }
    unsigned b = screen_buffer[offset];

    switch (g.scr_mode) {
        case 0: {
            // Mode 0 interleaves the four pen bits of two pixels.
            unsigned bits = (xs % 2 == 0) ? b : b << 1;
            return static_cast<int>(((bits >> 7) & 1) | ((bits >> 2) & 2) | ((bits >> 3) & 4) |
                                    ((bits << 2) & 8));
        }
        case 1: {
            unsigned p = xs % 4;
            return static_cast<int>(((b >> (7 - p)) & 1) | (((b >> (3 - p)) & 1) << 1));
        }
        default:
            return static_cast<int>((b >> (7 - xs % 8)) & 1);
    }
}
