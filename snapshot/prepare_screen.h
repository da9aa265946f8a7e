// The first half of one conversion: the snapshot read into a ScreenImage
// and the program-wide screen state (screen_state.h), then the layout
// derived from it, so that the pixel fetch and the report can use them.
#pragma once

#include <cstddef>

class ScreenImage;

// Allocates the screen buffer into image.buffer_block (alloc_aligned) and
// stores its address, loads the snapshot at path (load_snapshot) and
// derives the geometry (derive_geometry). Returns 0, or 1 after printing its
// message on standard error (the reader prints its own).
int prepare_screen(ScreenImage& image, const char* path);

// The same for a snapshot held in memory, the size bytes at data, which are
// read as a file of that size would be (read_snapshot).
int prepare_screen(ScreenImage& image, const unsigned char* data, std::size_t size);
