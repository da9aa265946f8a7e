// A model of the snapshot reader, the geometry and the pixel fetch, built
// straight from the raw bytes of a snapshot file, for the snapshot fuzz target
// to compare the program with: what prepare_screen must print and return,
// the values it must keep, the geometry, the report and every pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen_address.h"

// The snapshot as the reader must see it: a byte past the end is -1. The
// reader's offsets only grow (the wrap of the second block comes after a
// successful first one), so the end-of-file state that sticks changes nothing
// here.
struct RawSnapshot {
    const uint8_t* data;
    std::size_t size;
    int byte(std::size_t offset) const { return offset < size ? data[offset] : -1; }
};

// What the reader and the geometry must produce.
struct Model {
    std::string err;
    int result = 1;
    uint8_t inks[17] = {};
    uint8_t mode_bytes[6] = {};
    uint8_t regs[18] = {};
    int mode = 0;
    std::vector<uint8_t> buffer;  // 32768 bytes on success
    int hfactor = 0, vfactor = 0, ppb = 0, colours = 0;
    int horiz_chars = 0, vert_chars = 0, raster_p_char = 0, offset = 0, overscan = 0;
    uint32_t width = 0, height = 0;
    ScreenLayout layout;  // where each pixel is: the screen's address model
};

// The model of reading s with the factors given on the command line.
Model model_of(const RawSnapshot& s, int hfactor, int vfactor);

// The pen of output pixel (x, y) of a model that loaded, by the screen's
// address model (screen_address.h).
int model_pixel(const Model& m, uint32_t x, uint32_t y);

// Compares fetch with the model: every pixel when the picture has at most
// limit pixels, else a grid of 65 x 65 pixels that takes in the last row and
// column. Returns an empty text, or the first pixel that differs.
std::string compare_fetch(const Model& m, int (*fetch)(uint16_t x, uint16_t y), uint64_t limit);

// The four lines of the screen report.
std::string model_report(const Model& m);
