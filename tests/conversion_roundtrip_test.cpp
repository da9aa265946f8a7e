// Whole conversions in-process, checked by giflib: for screens of every mode,
// with factors, overscan and a screen big enough to fill the string table,
// the GIF decodes to exactly the pens that fetch_pixel gives and the colour
// table holds the palette's colours at the pens' inks.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>

#include "console_capture.h"
#include "driver/export.h"
#include "snapshot/geometry.h"
#include "snapshot/prepare_screen.h"
#include "snapshot/screen_image.h"
#include "test_support.h"

namespace {

// Each case gives the snapshot's mode, the five CRTC registers that derive_geometry reads, and the
// colour and two factors passed to ScreenImage; a colour of 0 selects the green palette.
struct Case {
    const char* what;
    uint8_t mode;
    int colour, hfactor, vfactor;
    uint8_t r1, r6, r9, r12, r13;
    bool random_ram;  // else a pattern of runs, as a real screen has
};

// Widens a 6-bit palette component to the 8 bits of the GIF colour table, rounding down: 63
// becomes 255, and 32 becomes 129 (8160 / 63 is 129.5).
uint8_t scale(uint8_t component) {
    return static_cast<uint8_t>(component * 255 / 63);
}

TEST(ConversionRoundTripTest, GiflibSeesTheFetchedPensAndThePaletteColours) {
    const Case cases[] = {
        {"mode 0 standard", 0, 1, 0, 0, 40, 25, 7, 0x30, 0, false},
        {"mode 1 standard, green", 1, 0, 0, 0, 40, 25, 7, 0x30, 0, false},
        {"mode 2 standard", 2, 1, 0, 0, 40, 25, 7, 0x10, 0, false},
        {"mode 1 with factors 3 x 2", 1, 1, 3, 2, 40, 25, 7, 0x20, 0x40, false},
        {"mode 0 overscan", 0, 1, 0, 0, 48, 35, 7, 0x3C, 0x10, false},
        {"mode 2 odd geometry", 2, 1, 1, 1, 13, 9, 0x27, 0x1F, 0xB6, false},
        {"mode 0 random bytes: table resets", 0, 1, 1, 1, 40, 25, 7, 0x00, 0, true},
        {"mode 1 tall characters, overscan past 32 KB", 1, 1, 0, 0, 64, 40, 15, 0x3C, 0, true},
    };
    // A fixed seed gives the same random RAM on every run, so a failing case can be repeated.
    std::mt19937 random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnapshotFields fields;
        fields.mode = c.mode;
        fields.crtc[1] = c.r1;
        fields.crtc[6] = c.r6;
        fields.crtc[9] = c.r9;
        fields.crtc[12] = c.r12;
        fields.crtc[13] = c.r13;
        // Since 7 and 32 share no factor, the 17 pens get 17 different inks (pen 0 ink 3, pen 5
        // ink 6), so a table entry taken from the wrong pen shows up.
        for (int pen = 0; pen < 17; ++pen)
            fields.inks[pen] = static_cast<uint8_t>((pen * 7 + 3) % 32);
        for (size_t i = 0; i < fields.ram.size(); ++i) {
            // The pattern holds each value over runs of bytes, changing every 37 with 0x81 added
            // at every fifth, while random bytes leave few repeats and fill the string table.
            fields.ram[i] = c.random_ram
                                ? static_cast<uint8_t>(random())
                                : static_cast<uint8_t>((i / 37) * 29 + (i % 5 == 0 ? 0x81 : 0));
        }
        TempDir dir;
        write_file(dir.file("IN.SNA"), make_snapshot(fields));

        ScreenImage image(c.colour, c.hfactor, c.vfactor);
        ASSERT_EQ(prepare_screen(image, dir.file("IN.SNA").c_str()), 0);
        int written;
        {
            // The capture ends with the block, keeping write_gif's output off the test log while
            // the asserts below still print.
            ConsoleCapture console;
            written = write_gif(image, dir.file("OUT.GIF").c_str());
        }
        ASSERT_EQ(written, 0);

        Decoded gif = giflib_decode_file(dir.file("OUT.GIF"));
        ASSERT_TRUE(gif.ok) << gif.error;
        ASSERT_EQ(gif.width, image.width);
        ASSERT_EQ(gif.height, image.height);
        size_t mismatches = 0;
        for (int y = 0; y < gif.height; ++y) {
            for (int x = 0; x < gif.width; ++x) {
                // fetch_pixel reads the program-wide screen state that this case's prepare_screen
                // left, so the comparison must run before the next case rewrites it.
                int pen = fetch_pixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
                if (gif.pixels[static_cast<size_t>(y) * gif.width + x] != pen) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0u);

        const RgbPalette& palette = c.colour ? palette_colour() : palette_green();
        // One RGB triple per pen of the mode: 48 bytes in mode 0, 12 in mode 1, 6 in mode 2.
        ASSERT_EQ(gif.colours.size(), 3u * image.numcolours);
        for (int pen = 0; pen < image.numcolours; ++pen) {
            const RgbEntry& e = palette.entry[fields.inks[pen]];
            EXPECT_EQ(gif.colours[3 * pen], scale(e.red)) << "pen " << pen;
            EXPECT_EQ(gif.colours[3 * pen + 1], scale(e.green)) << "pen " << pen;
            EXPECT_EQ(gif.colours[3 * pen + 2], scale(e.blue)) << "pen " << pen;
        }
    }
}

}  // namespace
