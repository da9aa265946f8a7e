// A snapshot of any content, held in memory, through the reader and the
// thumbnail. The input is the snapshot followed by two bytes that give the
// thumbnail's size (1 to 1024).
//
// The reading from memory must print and return what the model of reading
// the same bytes from a file says; then the thumbnail, drawn a row at a
// time, must have the size thumbnail_size gives and every pixel of the
// reference thumbnail, the plain area sum over the model's pixels. Pictures
// above PIXEL_LIMIT are drawn but not compared, so that a run stays short;
// their rows must still come, each once, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "reference_thumbnail.h"
#include "snapshot/palette.h"
#include "snapshot/prepare_screen.h"
#include "snapshot/screen_image.h"
#include "snapshot_model.h"
#include "thumbnail/screen_thumbnail.h"

namespace {

constexpr uint64_t PIXEL_LIMIT = 64000;

struct Drawn {
    uint16_t width = 0;
    uint16_t rows = 0;
    std::vector<uint8_t> rgb;
};

void keep_row(void* context, uint16_t y, const uint8_t* rgb) {
    auto& drawn = *static_cast<Drawn*>(context);
    if (y != drawn.rows) fuzz_fail("thumbnail row " + std::to_string(y) + " out of order");
    ++drawn.rows;
    drawn.rgb.insert(drawn.rgb.end(), rgb, rgb + 3 * drawn.width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const RawSnapshot snapshot{data, size - 2};
    const unsigned max_edge = 1 + (data[size - 2] * 256u + data[size - 1]) % 1024;

    const Model m = model_of(snapshot, 0, 0);
    ScreenImage image(1, 0, 0);
    int result;
    std::string err;
    {
        ConsoleCapture console;
        result = prepare_screen(image, snapshot.data, snapshot.size);
        err = console.err();
    }
    if (result != m.result) fuzz_fail("prepare_screen from memory gave " + std::to_string(result));
    if (err != m.err) fuzz_fail("standard error: \"" + err + "\", not \"" + m.err + "\"");
    if (result != 0 || m.width == 0 || m.height == 0) return 0;

    const ThumbnailSize expected_size = thumbnail_size(image.width, image.height, max_edge);
    Drawn drawn;
    drawn.width = expected_size.width;
    draw_thumbnail(image, max_edge, keep_row, &drawn);
    if (drawn.rows != expected_size.height) fuzz_fail("thumbnail rows");
    if (uint64_t{m.width} * m.height > PIXEL_LIMIT) return 0;

    Decoded picture;
    picture.ok = true;
    picture.width = static_cast<int>(m.width);
    picture.height = static_cast<int>(m.height);
    for (uint32_t y = 0; y < m.height; ++y)
        for (uint32_t x = 0; x < m.width; ++x) picture.pixels.push_back(model_pixel(m, x, y));
    for (int pen = 0; pen < m.colours; ++pen) {
        const RgbEntry& c = palette_colour().entry[m.inks[pen]];
        for (uint8_t component : {c.red, c.green, c.blue})
            picture.colours.push_back(static_cast<uint8_t>(component * 255 / 63));
    }
    const RgbPicture expected = reference_thumbnail(picture, max_edge);
    if (expected.width != expected_size.width || expected.height != expected_size.height)
        fuzz_fail("thumbnail size");
    if (drawn.rgb != expected.rgb) fuzz_fail("thumbnail pixels");
    return 0;
}
