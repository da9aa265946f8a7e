// The thumbnail of the screen under conversion: the picture that the
// converter writes with the mode's own factors, scaled down by area
// averaging in light (area_scaler.h) so that its longer edge fits a size,
// never scaled up. Rows go out as they are made; the screen's picture is
// never held whole.
#pragma once

#include <cstdint>

class ScreenImage;

struct ThumbnailSize {
    uint16_t width = 0, height = 0;
};

// The size of the thumbnail of a width x height picture whose longer edge
// may be at most max_edge (at least 1): the picture's own size when it
// fits, else the longer edge max_edge and the shorter one in proportion,
// rounded to the nearest pixel and at least 1. {0, 0} for an empty picture.
ThumbnailSize thumbnail_size(uint16_t width, uint16_t height, unsigned max_edge);

// Called with each thumbnail row, from the top: y, and the row's width red,
// green, blue triples of sRGB levels, valid for the call.
using ThumbnailRow = void (*)(void* context, uint16_t y, const uint8_t* rgb);

// Draws the thumbnail of the screen of image, which prepare_screen has
// read and laid out, into rows of size thumbnail_size(image.width,
// image.height, max_edge), in the colours image's palette gives its inks,
// as the GIF colour table holds them. The screen must have a picture
// (width and height above 0).
void draw_thumbnail(const ScreenImage& image, unsigned max_edge, ThumbnailRow row, void* context);
