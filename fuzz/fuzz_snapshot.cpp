// A snapshot file of any content through the reader, the geometry, the
// report and the GIF export. The input is the file followed by two bytes
// that give the horizontal and vertical factors (0 to 10) and the palette.
//
// Everything is checked against a model built here from the raw bytes: the
// messages and the result of prepare_screen, the values kept (inks, mode
// values, registers, the 32 KB of screen memory), the geometry, the report,
// every pixel of fetch_pixel (always a pen of the mode, also for coordinates
// outside the picture), and the GIF file, read strictly and by giflib, which
// must hold the pens' colours and exactly the pixels of the model. Pictures
// above PIXEL_LIMIT (they reach 40800 x 40640) are not encoded; a grid of
// their pixels, the last row and column included, is fetched and compared
// instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/export.h"
#include "fuzz_support.h"
#include "gif_check.h"
#include "snapshot/geometry.h"
#include "snapshot/palette.h"
#include "snapshot/prepare_screen.h"
#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"
#include "snapshot_model.h"

namespace {

constexpr uint64_t PIXEL_LIMIT = 64000;

const Model* current_model = nullptr;

int expected_pixel(uint16_t x, uint16_t y) {
    return model_pixel(*current_model, x, y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const RawSnapshot snapshot{data, size - 2};
    const int hfactor = data[size - 2] % 11;
    const int vfactor = data[size - 1] % 11;
    const int colour = (data[size - 2] / 11) % 2;
    const std::string path = fuzz_temp_path("IN.SNA");
    write_bytes(path, snapshot.data, snapshot.size);

    const Model m = model_of(snapshot, hfactor, vfactor);
    ScreenImage image(colour, hfactor, vfactor);
    int result;
    std::string out, err;
    {
        ConsoleCapture console;
        result = prepare_screen(image, path.c_str());
        out = console.out();
        err = console.err();
    }
    if (result != m.result) fuzz_fail("prepare_screen gave " + std::to_string(result));
    if (err != m.err) fuzz_fail("standard error: \"" + err + "\", not \"" + m.err + "\"");
    if (!out.empty()) fuzz_fail("prepare_screen printed on standard output");
    if (result != 0) return 0;

    const ScreenGeometry& g = screen_geometry();
    if (std::vector<uint8_t>(screen_buffer(), screen_buffer() + 32768) != m.buffer)
        fuzz_fail("screen buffer");
    for (int i = 0; i < 17; ++i)
        if (image.inks[i] != m.inks[i]) fuzz_fail("ink " + std::to_string(i));
    for (int i = 0; i < 6; ++i)
        if (image.mode_bytes[i] != m.mode_bytes[i]) fuzz_fail("mode value " + std::to_string(i));
    for (int i = 0; i < 18; ++i)
        if (crtc_regs()[i] != m.regs[i]) fuzz_fail("register " + std::to_string(i));
    if (g.scr_mode != m.mode || g.hfactor != m.hfactor || g.vfactor != m.vfactor ||
        g.pixel_p_byte != m.ppb || g.horiz_chars != m.horiz_chars || g.vert_chars != m.vert_chars ||
        g.raster_p_char != m.raster_p_char || g.scr_offset != m.offset ||
        g.overscan != m.overscan || image.width != m.width || image.height != m.height ||
        image.numcolours != m.colours || image.colour_bits != 6 ||
        image.palette != (colour != 0 ? &palette_colour() : &palette_green()))
        fuzz_fail("geometry");

    const std::string wrong = compare_fetch(m, fetch_pixel, PIXEL_LIMIT);
    if (!wrong.empty()) fuzz_fail(wrong);
    // Outside the picture fetch_pixel must still read inside its buffer and
    // tables and give a pen of the mode.
    for (uint32_t x : {m.width, m.width + 1, 32767u, 32768u, 65535u}) {
        for (uint32_t y : {0u, m.height, 32768u, 65535u}) {
            const int pen = fetch_pixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
            if (pen < 0 || pen >= m.colours) fuzz_fail("a pen out of range outside the picture");
        }
    }
    if (uint64_t{m.width} * m.height > PIXEL_LIMIT) return 0;

    const std::string gif = fuzz_temp_path("OUT.GIF");
    {
        ConsoleCapture console;
        result = write_gif(image, gif.c_str());
        out = console.out();
        err = console.err();
    }
    if (result != 0 || !err.empty()) fuzz_fail("write_gif failed: " + err);
    if (out != model_report(m)) fuzz_fail("report:\n" + out + "instead of\n" + model_report(m));

    ExpectedGif e;
    e.screen_width = e.width = static_cast<uint16_t>(m.width);
    e.screen_height = e.height = static_cast<uint16_t>(m.height);
    e.resolution = 6;
    e.code_size = m.colours == 16 ? 4 : 2;
    const RgbPalette& palette = colour != 0 ? palette_colour() : palette_green();
    for (int pen = 0; pen < m.colours; ++pen) {
        const RgbEntry& c = palette.entry[m.inks[pen]];
        for (int component : {c.red, c.green, c.blue}) {
            e.colour_table.push_back(static_cast<uint8_t>(component * 255 / 63));
        }
    }
    current_model = &m;
    e.pixel = expected_pixel;
    const std::string problem = check_gif(gif, e);
    if (!problem.empty()) fuzz_fail(problem);
    return 0;
}
