/*
 * Holds the two program-wide palettes as writable tables; the accessors return references, so a
 * later set_palette changes what every holder of a reference sees.
 */
#include "snapshot/palette.h"

#include <cstring>

// The raw 96-byte copy in set_palette relies on this packing, with no padding between entries.
static_assert(sizeof(RgbPalette) == 96, "a palette is 32 packed RGB entries");

namespace {

RgbPalette green = {{
    {0, 36, 0}, {0, 36, 0}, {0, 48, 0}, {0, 60, 0}, {0, 12, 0}, {0, 24, 0}, {0, 30, 0}, {0, 42, 0},
    {0, 24, 0}, {0, 60, 0}, {0, 58, 0}, {0, 62, 0}, {0, 22, 0}, {0, 26, 0}, {0, 40, 0}, {0, 44, 0},
    {0, 12, 0}, {0, 48, 0}, {0, 46, 0}, {0, 50, 0}, {0, 10, 0}, {0, 14, 0}, {0, 28, 0}, {0, 32, 0},
    {0, 18, 0}, {0, 54, 0}, {0, 52, 0}, {0, 56, 0}, {0, 16, 0}, {0, 20, 0}, {0, 34, 0}, {0, 38, 0},
}};

RgbPalette colour = {{
    {41, 41, 41}, {41, 41, 41}, {28, 57, 32}, {60, 49, 20}, {0, 0, 43},   {63, 0, 40}, {0, 40, 50},
    {63, 38, 38}, {63, 0, 56},  {60, 49, 20}, {58, 58, 0},  {62, 62, 62}, {63, 0, 0},  {63, 0, 58},
    {60, 42, 0},  {59, 26, 59}, {0, 0, 43},   {28, 57, 32}, {0, 57, 0},   {0, 47, 63}, {0, 0, 0},
    {0, 0, 60},   {0, 46, 0},   {30, 30, 62}, {48, 0, 48},  {32, 61, 33}, {43, 60, 0}, {31, 26, 63},
    {41, 5, 5},   {48, 0, 63},  {48, 43, 0},  {38, 38, 60},
}};

}  // namespace

const RgbPalette& palette_green() {
    return green;
}

const RgbPalette& palette_colour() {
    return colour;
}

void set_palette(int flag, const uint8_t* bytes) {
    // Any non-zero flag selects the colour palette; exactly 96 bytes are read from bytes.
    std::memcpy(flag != 0 ? &colour : &green, bytes, sizeof(RgbPalette));
}
