// The program-wide state of the screen under conversion: its layout, the
// CRTC registers and the screen buffer. Every conversion rewrites it, step
// by step; this unit only keeps the values, and each one says below which
// step writes it and which steps read it. Nothing here allocates or fails.
#pragma once

#include <cstdint>

// The size of the screen buffer: the 16 KB page at the screen base, then the
// 16 KB after it.
constexpr int SCREEN_BUFFER_SIZE = 32768;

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

// The layout of the screen. Written, in this order: the factors (0 meaning
// the mode's default) by the ScreenImage constructor through
// set_screen_factors; scr_mode by the reader (load_snapshot) through
// set_screen_mode; then the whole of it by derive_geometry through
// set_screen_geometry: the mode as it was, the rest worked out from the
// registers, a zero factor replaced by the mode's default. Read by
// derive_geometry (the factors and the mode) and by the screen report of
// write_gif; fetch_pixel and fetch_row use what derive_geometry worked out
// from it. (The reader fills the mode values of an old snapshot from the
// mode it has just read, not from here.)
const ScreenGeometry& screen_geometry();
void set_screen_factors(int16_t hfactor, int16_t vfactor);
void set_screen_mode(uint8_t mode);
void set_screen_geometry(const ScreenGeometry& geometry);

// The 18 CRTC registers R0 to R17 of the snapshot. Written by the reader
// (load_snapshot) through set_crtc_regs, which copies 18 bytes; read by
// derive_geometry (R1, R6, R9, R12, R13) and by the screen report of
// write_gif (R12, the screen base).
const uint8_t* crtc_regs();
void set_crtc_regs(const uint8_t* regs);

// The screen buffer, SCREEN_BUFFER_SIZE bytes inside the current
// ScreenImage's buffer_block; null without a screen. The address is stored
// by prepare_screen once it has allocated the block (set_screen_buffer) and
// cleared by ~ScreenImage when it frees it; the bytes are filled by the
// reader (load_snapshot) through screen_buffer_to_fill. Read by fetch_pixel
// and fetch_row. A screen that comes from memory instead of a file stores
// its own buffer, which must outlive its use.
const uint8_t* screen_buffer();
uint8_t* screen_buffer_to_fill();
void set_screen_buffer(uint8_t* buffer);
