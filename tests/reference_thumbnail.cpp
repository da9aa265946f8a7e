/*
 * Builds the reference thumbnail by exact area weighting in integer units. Each output pixel
 * visits every picture pixel it overlaps and weighs its palette colour, in linear light, by the
 * overlap area. It then divides by w × h, the area of one output pixel in these units, and
 * converts back to sRGB.
 */
#include "reference_thumbnail.h"

#include <algorithm>
#include <cmath>

#include "thumbnail/srgb.h"

RgbPicture reference_thumbnail(const Decoded& picture, unsigned max_edge) {
    const int64_t w = picture.width, h = picture.height;
    RgbPicture out;
    const int64_t longer = std::max(w, h);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    // Example: a 300×200 picture with max_edge 100 becomes 100 × round(66.67) = 100×67.
    if (longer > max_edge) {
        auto scaled = [&](int64_t edge) {
            return std::max<long>(1, std::lround(static_cast<double>(edge) * max_edge / longer));
        };
        out.width = static_cast<int>(scaled(w));
        out.height = static_cast<int>(scaled(h));
    }
    const int64_t ow = out.width, oh = out.height;
    out.rgb.resize(static_cast<size_t>(3 * ow * oh));
    // In units of 1 / (ow * oh) of a picture pixel's area: thumbnail pixel
    // (i, j) spans [i * w, (i + 1) * w) across and [j * h, (j + 1) * h)
    // down, picture pixel (x, y) [x * ow, (x + 1) * ow) and [y * oh, ...).
    for (int64_t j = 0; j < oh; ++j) {
        for (int64_t i = 0; i < ow; ++i) {
            uint64_t sums[3] = {0, 0, 0};
            // Rows run from the one holding the top edge to the last that starts before the bottom
            // edge. With h=200, oh=67 and j=0, rows 0 to 2 are visited, since 2×67=134<200 but
            // 3×67=201 is not. Row 2 then contributes down = 200−134 = 66.
            for (int64_t y = j * h / oh; y * oh < (j + 1) * h; ++y) {
                const int64_t down = std::min((y + 1) * oh, (j + 1) * h) - std::max(y * oh, j * h);
                for (int64_t x = i * w / ow; x * ow < (i + 1) * w; ++x) {
                    const int64_t across =
                        std::min((x + 1) * ow, (i + 1) * w) - std::max(x * ow, i * w);
                    const int index = picture.pixels[static_cast<size_t>(y * w + x)];
                    for (int c = 0; c < 3; ++c) {
                        const uint8_t level = picture.colours[static_cast<size_t>(3 * index + c)];
                        sums[c] += static_cast<uint64_t>(down * across) * srgb_to_linear(level);
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                out.rgb[static_cast<size_t>(3 * (j * ow + i) + c)] =
                    linear_to_srgb(static_cast<uint16_t>(sums[c] / static_cast<uint64_t>(w * h)));
            }
        }
    }
    return out;
}
