// The thumbnail a GIF picture should give, worked out the plain way, for
// comparison with the thumbnailers: each thumbnail pixel the mean, in light,
// of the picture's pixels under it, each weighed by the area it shares with
// the thumbnail pixel, summed over the whole rectangle at once (no rows, no
// running sums).
#pragma once

#include <cstdint>
#include <vector>

#include "test_support.h"

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue per pixel, row by row
};

// The thumbnail of picture (a decoded GIF) whose longer edge is at most
// max_edge: the picture's own size when it fits, else the longer edge
// max_edge and the other rounded to the nearest pixel, at least 1.
RgbPicture reference_thumbnail(const Decoded& picture, unsigned max_edge);
