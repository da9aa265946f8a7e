// A PNG file read by libpng, a decoder we did not write (the thumbnailer
// writes with libspng): its size, colour type and pixels as 8-bit red,
// green, blue.
#pragma once

#include <string>

#include "reference_thumbnail.h"

struct DecodedPng {
    bool ok = false;
    std::string error;
    int colour_type = -1, bit_depth = 0;  // as the file's header gives them
    RgbPicture picture;
};

DecodedPng libpng_decode_file(const std::string& path);
