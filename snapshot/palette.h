// The two built-in palettes that turn a hardware colour number (0 to 31) of
// the video gate array into an RGB colour, and the one way to replace them.
#pragma once

#include <cstdint>

// One RGB colour; each component has 6 bits of resolution (0 to 63).
struct RgbEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// 32 entries indexed by hardware colour number; 96 bytes, red, green, blue.
struct RgbPalette {
    RgbEntry entry[32];
};

// Shades of a green monochrome monitor, and the colours of a colour monitor.
// Program-wide; they start with the built-in values and change only through
// set_palette, for the rest of the run.
const RgbPalette& palette_green();
const RgbPalette& palette_colour();

// Copies 96 bytes (32 entries of red, green, blue, in that order) over
// palette_colour when flag is non-zero and over palette_green when it is 0.
// No range test: whatever the caller passes is stored.
void set_palette(int flag, const uint8_t* bytes);
