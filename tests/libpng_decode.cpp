/*
 * Reads a PNG with libpng's simplified API in two steps. The begin call reads the header, whose
 * format flags give the colour type and bit depth. The finish call then converts every pixel to
 * 8-bit RGB. A failure at either step returns libpng's message with ok false.
 */
#include "libpng_decode.h"

#include <png.h>

DecodedPng libpng_decode_file(const std::string& path) {
    DecodedPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        out.error = image.message;
        return out;
    }
    // The header's own fields, before the simplified API converts.
    out.colour_type = (image.format & PNG_FORMAT_FLAG_COLOR) != 0
                          ? ((image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ? 6 : 2)
                          : ((image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ? 4 : 0);
    out.bit_depth = (image.format & PNG_FORMAT_FLAG_LINEAR) != 0 ? 16 : 8;
    // This is set only after the header fields are taken, because it overwrites the format they
    // are worked out from.
    image.format = PNG_FORMAT_RGB;
    out.picture.width = static_cast<int>(image.width);
    out.picture.height = static_cast<int>(image.height);
    out.picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.picture.rgb.data(), 0, nullptr) == 0) {
        out.error = image.message;
        return out;
    }
    out.ok = true;
    return out;
}
