#include "thumbnail/screen_thumbnail.h"

#include "snapshot/geometry.h"
#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"
#include "thumbnail/area_scaler.h"
#include "thumbnail/srgb.h"

ThumbnailSize thumbnail_size(uint16_t width, uint16_t height, unsigned max_edge) {
    if (width == 0 || height == 0) return {};
    const unsigned longer = width > height ? width : height;
    if (longer <= max_edge) return {width, height};
    // The shorter edge: shorter * max_edge / longer, to the nearest pixel.
    auto scale = [&](unsigned edge) {
        const uint64_t scaled = (2 * uint64_t{edge} * max_edge + longer) / (2 * uint64_t{longer});
        return static_cast<uint16_t>(scaled == 0 ? 1 : scaled);
    };
    return {scale(width), scale(height)};
}

void draw_thumbnail(const ScreenImage& image, unsigned max_edge, ThumbnailRow row, void* context) {
    const ThumbnailSize size = thumbnail_size(image.width, image.height, max_edge);
    if (size.width == 0) return;

    // The levels as the GIF colour table has them: a component scaled from
    // colour_bits to 8 bits, rounded down.
    LinearRgb colours[16];
    const int max = (1 << image.colour_bits) - 1;
    auto light = [max](uint8_t component) {
        return srgb_to_linear(static_cast<uint8_t>(component * 255 / max));
    };
    for (int pen = 0; pen < image.numcolours && pen < 16; ++pen) {
        const RgbEntry& entry = image.palette->entry[image.inks[pen]];
        colours[pen] = {light(entry.red), light(entry.green), light(entry.blue)};
    }

    // The rows of one screen line, vfactor of them, are the same.
    const unsigned vfactor = static_cast<unsigned>(screen_geometry().vfactor);
    AreaScaler scaler(image.width, image.height, size.width, size.height, colours, 16);
    uint16_t out_y = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* out = y % vfactor != 0 ? scaler.add_row_again()
                                              : scaler.add_row(fetch_row(static_cast<uint16_t>(y)));
        if (out != nullptr) row(context, out_y++, out);
    }
}
