// Screen geometry derived from the CRTC registers and the mode, and the pixel
// fetch with its 16-bit address arithmetic and the bit layouts of the modes.
#include "snapshot/geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"

namespace {

struct Registers {
    uint8_t r1, r6, r9, r12, r13;
};

// Loads the registers and mode as the reader would and derives the geometry.
void derive(ScreenImage& image, uint8_t mode, Registers r) {
    uint8_t regs[18] = {};
    regs[1] = r.r1;
    regs[6] = r.r6;
    regs[9] = r.r9;
    regs[12] = r.r12;
    regs[13] = r.r13;
    set_crtc_regs(regs);
    set_screen_mode(mode);
    derive_geometry(image);
}

TEST(GeometryTest, DerivesLayoutFromRegistersAndMode) {
    struct Case {
        uint8_t mode;
        int hfactor, vfactor;
        Registers regs;
        int scr_offset, overscan, horiz_chars, vert_chars, raster_p_char;
        int ppb, hf, vf, width, height, numcolours;
    };
    const Case cases[] = {
        {0, 0, 0, {40, 25, 7, 0x30, 0}, 0, 0, 80, 25, 8, 2, 2, 1, 320, 200, 16},
        {1, 0, 0, {40, 25, 7, 0x30, 0}, 0, 0, 80, 25, 8, 4, 1, 1, 320, 200, 4},
        {2, 0, 0, {40, 25, 7, 0x30, 0}, 0, 0, 80, 25, 8, 8, 1, 2, 640, 400, 2},
        {1, 0, 0, {40, 25, 7, 0x3D, 0x80}, 0x300, 1, 80, 25, 8, 4, 1, 1, 320, 200, 4},
        {1, 0, 0, {40, 25, 7, 0x3C, 0}, 0, 1, 80, 25, 8, 4, 1, 1, 320, 200, 4},
        {1, 0, 0, {40, 25, 7, 0x34, 0}, 0, 0, 80, 25, 8, 4, 1, 1, 320, 200, 4},
        {1, 0, 0, {40, 25, 7, 0x38, 0}, 0, 0, 80, 25, 8, 4, 1, 1, 320, 200, 4},
        {1, 0, 0, {40, 0x99, 0x27, 0x33, 0xFF}, 2046, 0, 80, 25, 8, 4, 1, 1, 320, 200, 4},
        {1, 0, 0, {40, 25, 0x1F, 0x30, 0}, 0, 0, 80, 25, 32, 4, 1, 1, 320, 800, 4},
        {1, 3, 0, {40, 25, 7, 0x30, 0}, 0, 0, 80, 25, 8, 4, 3, 1, 960, 200, 4},
        {2, 0, 5, {40, 25, 7, 0x30, 0}, 0, 0, 80, 25, 8, 8, 1, 5, 640, 1000, 2},
        {0, 0, 0, {0, 25, 7, 0x30, 0}, 0, 0, 0, 25, 8, 2, 2, 1, 0, 200, 16},
        {0, 0, 0, {40, 0, 7, 0x30, 0}, 0, 0, 80, 0, 8, 2, 2, 1, 320, 0, 16},
        // The largest picture the registers allow still fits 16 unsigned bits.
        {2, 10, 10, {255, 127, 31, 0x3C, 0}, 0, 1, 510, 127, 32, 8, 10, 10, 40800, 40640, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " R12 " << int{c.regs.r12});
        ScreenImage image(1, c.hfactor, c.vfactor);
        derive(image, c.mode, c.regs);
        const ScreenGeometry& g = screen_geometry();
        EXPECT_EQ(g.scr_offset, c.scr_offset);
        EXPECT_EQ(g.overscan, c.overscan);
        EXPECT_EQ(g.horiz_chars, c.horiz_chars);
        EXPECT_EQ(g.vert_chars, c.vert_chars);
        EXPECT_EQ(g.raster_p_char, c.raster_p_char);
        EXPECT_EQ(g.pixel_p_byte, c.ppb);
        EXPECT_EQ(g.hfactor, c.hf);
        EXPECT_EQ(g.vfactor, c.vf);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.numcolours, c.numcolours);
        EXPECT_EQ(image.colour_bits, 6);
    }
}

TEST(GeometryTest, DefaultFactorsDoNotCarryOverToTheNextFile) {
    ScreenImage first(1, 0, 0);
    derive(first, 0, {40, 25, 7, 0x30, 0});
    EXPECT_EQ(screen_geometry().hfactor, 2);
    EXPECT_EQ(screen_geometry().vfactor, 1);
    ScreenImage second(1, 0, 0);
    derive(second, 2, {40, 25, 7, 0x30, 0});
    EXPECT_EQ(screen_geometry().hfactor, 1);
    EXPECT_EQ(screen_geometry().vfactor, 2);
}

// A buffer whose every byte holds a marker, so that the byte a pixel was
// read from can be told from the pen (mode 2, one pixel per bit).
class FetchTest : public testing::Test {
  protected:
    std::vector<uint8_t> buffer = std::vector<uint8_t>(32768, 0);
    void SetUp() override { set_screen_buffer(buffer.data()); }
    void TearDown() override { set_screen_buffer(nullptr); }

    // The buffer offset that output pixel (x, y) reads, found by marking one
    // byte at a time would be slow; instead mark the expected byte and check
    // that the pixel sees it while an all-zero buffer gives pen 0.
    bool reads_offset(uint16_t x, uint16_t y, int offset) {
        std::fill(buffer.begin(), buffer.end(), 0);
        buffer[offset] = 0xFF;
        return fetch_pixel(x, y) != 0;
    }
};

TEST_F(FetchTest, AddressesFollowRasterBlocksAndWrap) {
    struct Case {
        Registers regs;
        uint8_t mode;
        uint16_t x, y;
        int offset;
    };
    const Case cases[] = {
        // Screen row ys = 9 is raster line 1 of character row 1.
        {{40, 25, 7, 0x30, 0}, 1, 0, 9, 2048 + 80},
        // Row start 2000: column byte 60 runs past the 2048-byte block.
        {{40, 25, 7, 0x33, 0xE8}, 1, 240, 0, 2060},
        {{40, 25, 7, 0x33, 0xE8}, 1, 240, 7, 12},  // 16396 mod 16384
        // With overscan, row starts at or beyond 2048 come from the next page.
        {{40, 30, 7, 0x3C, 0}, 1, 0, 8 * 26, 16384 + (26 * 80 - 2048)},
        // Overscan offsets beyond the 32 KB held fold back into the buffer.
        {{255, 127, 15, 0x3C, 0}, 1, 0, 16 * 8 + 15, (15 * 2048 + 8 * 510 % 2048 + 16384) % 32768},
        {{255, 127, 31, 0x3F, 0xFF},
         2,
         0,
         2 * (32 * 126 + 31),
         (31 * 2048 + (126 * 510 + 2046) % 2048 + ((126 * 510 + 2046) % 65536) / 2048 * 16384) %
             65536 % 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        ScreenImage image(1, 0, 0);
        derive(image, c.mode, c.regs);
        EXPECT_TRUE(reads_offset(c.x, c.y, c.offset));
    }
}

TEST_F(FetchTest, PensFollowTheBitLayoutOfEachMode) {
    struct Case {
        uint8_t mode;
        uint8_t byte;
        std::vector<int> pens;  // of the screen pixels of one byte, left to right
    };
    const Case cases[] = {
        {0, 0xAA, {15, 0}},
        {0, 0x02, {8, 0}},
        {0, 0x80, {1, 0}},
        {0, 0x08, {2, 0}},
        {0, 0x20, {4, 0}},
        {0, 0x55, {0, 15}},
        {1, 0x88, {3, 0, 0, 0}},
        {1, 0x81, {1, 0, 0, 2}},
        {1, 0xF0, {1, 1, 1, 1}},
        {2, 0x01, {0, 0, 0, 0, 0, 0, 0, 1}},
        {2, 0xA0, {1, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " byte " << int{c.byte});
        ScreenImage image(1, 1, 1);
        derive(image, c.mode, {40, 25, 7, 0x30, 0});
        buffer[0] = c.byte;
        for (size_t p = 0; p < c.pens.size(); ++p) {
            EXPECT_EQ(fetch_pixel(static_cast<uint16_t>(p), 0), c.pens[p]) << "pixel " << p;
        }
    }
}

TEST_F(FetchTest, FactorsRepeatScreenPixels) {
    ScreenImage image(1, 3, 2);
    derive(image, 1, {40, 25, 7, 0x30, 0});
    buffer[0] = 0x80;  // screen pixel 0 has pen 1, pixel 1 pen 0
    for (uint16_t x = 0; x < 3; ++x) {
        EXPECT_EQ(fetch_pixel(x, 0), 1);
        EXPECT_EQ(fetch_pixel(x, 1), 1);
    }
    EXPECT_EQ(fetch_pixel(3, 0), 0);
    EXPECT_EQ(fetch_pixel(0, 2), 0);  // screen row 1 is raster line 1: offset 2048
}

}  // namespace
