/*
 * Runs the first stage of a conversion: allocate the aligned screen buffer, register it, load the
 * snapshot from a file or from memory, then derive the geometry.
 */
#include "snapshot/prepare_screen.h"

#include <cstdint>
#include <iostream>

#include "platform/binary_input.h"
#include "snapshot/geometry.h"
#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"

namespace {

// The screen buffer, then load(), which fills it, then the geometry.
template <typename Load>
int prepare(ScreenImage& image, Load load) {
    uint8_t* buffer = nullptr;
    if (alloc_aligned(SCREEN_BUFFER_SIZE, image.buffer_block, buffer) != 0) {
        std::cerr << "ERROR: Cannot allocate memory\n";
        return 1;
    }
    // Registered before loading, because the reader fills the buffer through the screen state.
    set_screen_buffer(buffer);
    // A failed load skips the geometry; the reader has printed its own message.
    if (load() != 0) return 1;
    derive_geometry(image);
    return 0;
}

}  // namespace

int prepare_screen(ScreenImage& image, const char* path) {
    return prepare(image, [&] { return load_snapshot(image, path); });
}

int prepare_screen(ScreenImage& image, const unsigned char* data, std::size_t size) {
    return prepare(image, [&] {
        BinaryInput input;
        input.open_bytes(data, size);
        return read_snapshot(image, input);
    });
}
