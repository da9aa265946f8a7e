/*
 * Holds the screen layout, the CRTC registers and the buffer pointer in three file-local variables
 * behind plain getters and setters; nothing here checks, allocates or owns, and the pointer is
 * only stored.
 */
#include "snapshot/screen_state.h"

#include <cstring>

namespace {

ScreenGeometry geometry;
uint8_t registers[18];
uint8_t* buffer = nullptr;  // in the current ScreenImage's buffer_block

}  // namespace

const ScreenGeometry& screen_geometry() {
    return geometry;
}

void set_screen_factors(int16_t hfactor, int16_t vfactor) {
    geometry.hfactor = hfactor;
    geometry.vfactor = vfactor;
}

void set_screen_mode(uint8_t mode) {
    geometry.scr_mode = mode;
}

void set_screen_geometry(const ScreenGeometry& derived) {
    geometry = derived;
}

const uint8_t* crtc_regs() {
    return registers;
}

void set_crtc_regs(const uint8_t* regs) {
    std::memcpy(registers, regs, sizeof registers);
}

const uint8_t* screen_buffer() {
    return buffer;
}

// Returns the same pointer as screen_buffer but writable, so the reader can fill the bytes that
// fetch_pixel later reads.
uint8_t* screen_buffer_to_fill() {
    return buffer;
}

void set_screen_buffer(uint8_t* screen) {
    buffer = screen;
}
