#include "snapshot/prepare_screen.h"

#include <cstdint>
#include <iostream>

#include "snapshot/geometry.h"
#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"

int prepare_screen(ScreenImage& image, const char* path) {
    uint8_t* buffer = nullptr;
    if (alloc_aligned(SCREEN_BUFFER_SIZE, image.buffer_block, buffer) != 0) {
        std::cerr << "ERROR: Cannot allocate memory\n";
        return 1;
    }
    set_screen_buffer(buffer);
    if (load_snapshot(image, path) != 0) return 1;
    derive_geometry(image);
    return 0;
}
