// fetch_pixel and fetch_row against the screen's address model
// (screen_address.h), a plain transcription of the hardware's address
// arithmetic, for many register sets (absurd ones included) and every pixel
// or a wide sample of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "screen_address.h"
#include "snapshot/geometry.h"
#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"

namespace {

struct Setting {
    uint8_t mode, r1, r6, r9, r12, r13;
    int hfactor, vfactor;
};

class FastFetchTest : public testing::Test {
  protected:
    std::vector<uint8_t> buffer = std::vector<uint8_t>(32768);
    std::mt19937 rng{20261212};

    void SetUp() override {
        for (uint8_t& b : buffer) b = static_cast<uint8_t>(rng());
        set_screen_buffer(buffer.data());
    }
    void TearDown() override { set_screen_buffer(nullptr); }

    // Derives the geometry for s and compares every pixel of a picture of
    // up to about 300000 pixels; of a larger one, every pixel of the first,
    // last and some random rows and columns, and random pixels.
    void check(const Setting& s) {
        uint8_t regs[18];
        for (uint8_t& reg : regs) reg = static_cast<uint8_t>(rng());
        regs[1] = s.r1;
        regs[6] = s.r6;
        regs[9] = s.r9;
        regs[12] = s.r12;
        regs[13] = s.r13;
        set_crtc_regs(regs);
        ScreenImage image(1, s.hfactor, s.vfactor);
        set_screen_mode(s.mode);
        derive_geometry(image);
        SCOPED_TRACE(testing::Message()
                     << "mode " << int{s.mode} << " R1 " << int{s.r1} << " R6 " << int{s.r6}
                     << " R9 " << int{s.r9} << " R12 " << int{s.r12} << " R13 " << int{s.r13}
                     << " /h " << s.hfactor << " /v " << s.vfactor);
        const ScreenLayout model = screen_layout(s.mode, regs, s.hfactor, s.vfactor);
        ASSERT_EQ(image.width, model.width);
        ASSERT_EQ(image.height, model.height);
        const unsigned w = image.width, h = image.height;
        int mismatches = 0;
        // fetch_row, the encoder's fetch, goes through whole rows in order;
        // each row is compared with it and with fetch_pixel.
        auto compare = [&](unsigned x, unsigned y, bool in_row_order) {
            uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
            int expected = model_pixel(model, buffer.data(), x, y);
            int got = fetch_pixel(px, py);
            int got_in_row = in_row_order ? fetch_row(py)[px] : expected;
            if ((got != expected || got_in_row != expected) && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << got << " and "
                              << got_in_row << " in row order instead of " << expected;
        };
        if (w == 0 || h == 0) return;
        if (static_cast<unsigned long>(w) * h <= 300000) {
            for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x) compare(x, y, true);
            return;
        }
        std::vector<unsigned> rows = {0, h - 1}, columns = {0, w - 1};
        for (int i = 0; i < 8; ++i) {
            rows.push_back(rng() % h);
            columns.push_back(rng() % w);
        }
        // Rows in order, and a row's repeat right after it (the same pens).
        std::sort(rows.begin(), rows.end());
        for (unsigned y : rows)
            for (unsigned v = y; v < y + 2 && v < h; ++v)
                for (unsigned x = 0; x < w; ++x) compare(x, v, true);
        for (unsigned x : columns)
            for (unsigned y = 0; y < h; ++y) compare(x, y, false);
        for (int i = 0; i < 100000; ++i) compare(rng() % w, rng() % h, false);
    }
};

TEST_F(FastFetchTest, UsualScreensMatchTheAddressArithmetic) {
    const Setting settings[] = {
        {0, 40, 25, 7, 0x30, 0, 0, 0},
        {1, 40, 25, 7, 0x30, 0, 0, 0},
        {2, 40, 25, 7, 0x30, 0, 0, 0},
        {1, 48, 34, 7, 0x2C, 0, 0, 0},
        {0, 48, 39, 7, 0x0C, 0x10, 0, 0},
        {2, 40, 25, 7, 0x30, 0, 4, 10},
        {1, 40, 25, 7, 0x33, 0xE8, 3, 2},
        {2, 64, 32, 7, 0x3C, 0, 0, 0},
        // Factors beyond the command line's: a column byte makes more pixels
        // than the row fetch's per-byte table holds.
        {2, 20, 5, 7, 0x30, 0, 11, 1},
        {0, 20, 5, 7, 0x3C, 0x80, 41, 2},
    };
    for (const Setting& s : settings) check(s);
}

// The largest registers and factors, with every combination of the R12 bits
// that choose the offset's high bits, the page and overscan.
TEST_F(FastFetchTest, ExtremeRegistersMatchTheAddressArithmetic) {
    for (uint8_t mode = 0; mode < 3; ++mode) {
        for (int r12 : {0x00, 0x03, 0x04, 0x08, 0x0C, 0x0F, 0x3C, 0x3F, 0xFF}) {
            check({mode, 255, 127, 31, static_cast<uint8_t>(r12), 0xFF, 10, 10});
            check({mode, 255, 255, 255, static_cast<uint8_t>(r12), 0x7F, 1, 1});
            check({mode, 1, 1, 0, static_cast<uint8_t>(r12), 0x00, 10, 1});
        }
    }
}

TEST_F(FastFetchTest, RandomRegistersMatchTheAddressArithmetic) {
    for (int i = 0; i < 250; ++i) {
        Setting s;
        s.mode = static_cast<uint8_t>(rng() % 3);
        s.r1 = static_cast<uint8_t>(rng());
        s.r6 = static_cast<uint8_t>(rng());
        s.r9 = static_cast<uint8_t>(rng());
        s.r12 = static_cast<uint8_t>(rng());
        s.r13 = static_cast<uint8_t>(rng());
        s.hfactor = static_cast<int>(rng() % 11);
        s.vfactor = static_cast<int>(rng() % 11);
        check(s);
    }
}

// A smaller picture after a larger one: nothing of the earlier layout shows.
TEST_F(FastFetchTest, EachConversionStartsAfresh) {
    check({2, 255, 127, 31, 0x3C, 0, 10, 10});
    check({0, 10, 5, 3, 0x31, 0x40, 0, 0});
    check({1, 40, 25, 7, 0x30, 0, 2, 3});
}

}  // namespace
