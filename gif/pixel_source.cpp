/*
 * Keeps one shared pixel source and gives its next pixel through next_pixel.
 */
#include "gif/pixel_source.h"

PixelSource pixel_source;

int next_pixel() {
    return next_pixel_of(pixel_source);
}
