// The screen under conversion and the snapshot reader that fills it.
//
// A snapshot holds the gate array's inks and mode, the 18 CRTC registers and
// the RAM. The reader keeps the inks, the mode and the registers, and copies
// the 32 KB of RAM a screen can occupy (the 16 KB page at the screen base and
// the 16 KB after it) into the screen buffer, which lies in a heap block
// that the record owns. The mode, the registers and the buffer are the
// program-wide state of screen_state.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "snapshot/palette.h"

class BinaryInput;

class ScreenImage {
  public:
    // Binds the record to palette_colour when colour is non-zero, else to
    // palette_green, and stores the two factors (0 to 10, 0 meaning the
    // mode's default) into screen_geometry. Sets nothing else.
    ScreenImage(int colour, int hfactor, int vfactor);
    // Releases buffer_block, and with it the screen buffer.
    ~ScreenImage();
    ScreenImage(const ScreenImage&) = delete;
    ScreenImage& operator=(const ScreenImage&) = delete;

    const RgbPalette* palette;
    uint16_t width = 0;  // output pixels; up to 40800, so unsigned
    uint16_t height = 0;
    int16_t numcolours = 0;   // pens of the mode: 16, 4 or 2
    int16_t colour_bits = 0;  // resolution of the palette components: 6
    uint8_t inks[17] = {};    // hardware colours of pens 0 to 15, then the border
    uint8_t mode_bytes[6] = {};
    void* buffer_block = nullptr;
};

// Reads and checks the snapshot at path into image, crtc_regs,
// screen_geometry.scr_mode and screen_buffer (which must exist). Returns 0,
// or 1 after printing its message on standard error.
int load_snapshot(ScreenImage& image, const char* path);
// The same from input, which is open (a file or bytes in memory); prints
// the same messages but "Cannot open".
int read_snapshot(ScreenImage& image, BinaryInput& input);

// Reads exactly 16384 bytes from the current position to dest; returns 0, or
// 1 (dest untouched) when fewer came.
int read_block(BinaryInput& input, uint8_t* dest);

// Allocates size + 15 bytes into block (also when that fails) and gives its
// first 16-byte boundary in aligned. Returns 0, or 1 when the allocation
// failed.
int alloc_aligned(std::size_t size, void*& block, uint8_t*& aligned);
