// The thumbnail's parts: light and levels, the thumbnail's size, and the
// area averaging of AreaScaler against the plain sum of reference_thumbnail.
#include <gtest/gtest.h>

#include <cmath>

#include "reference_thumbnail.h"
#include "thumbnail/area_scaler.h"
#include "thumbnail/screen_thumbnail.h"
#include "thumbnail/srgb.h"

namespace {

double srgb_light(double s) {
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// srgb_to_linear must give level v the light 65535 × srgb_light(v / 255), rounded, and
// linear_to_srgb must take that light back to v. The boundary between levels v - 1 and v lies at
// the light of v - 0.5, so the rounded edge gives v and one below it gives v - 1.
TEST(Srgb, LevelsAndLightAsTheTransferFunctionGives) {
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(srgb_to_linear(static_cast<uint8_t>(v)),
                  std::lround(65535 * srgb_light(v / 255.0)));
        EXPECT_EQ(linear_to_srgb(srgb_to_linear(static_cast<uint8_t>(v))), v);
        // Level 0 has no level below it and so no lower edge to check.
        if (v == 0) continue;
        // Level v begins at the light of level v - 0.5.
        const auto edge = static_cast<uint16_t>(std::lround(65535 * srgb_light((v - 0.5) / 255)));
        EXPECT_EQ(linear_to_srgb(edge), v);
        EXPECT_EQ(linear_to_srgb(static_cast<uint16_t>(edge - 1)), v - 1);
    }
    // The top of the light range lands in level 255, with no level above it.
    EXPECT_EQ(linear_to_srgb(65535), 255);
}

// Checks every one of the 65536 lights. edges[v] is the lowest light of level v, and edges[0]
// stays 0. Because the lights rise, level only moves up, and the while loop passes any edges the
// light has reached.
TEST(Srgb, EveryLightFallsInTheLevelWhoseEdgesHoldIt) {
    uint16_t edges[256] = {0};
    for (int v = 1; v < 256; ++v)
        edges[v] = static_cast<uint16_t>(std::lround(65535 * srgb_light((v - 0.5) / 255)));
    int level = 0;
    for (uint32_t light = 0; light <= 65535; ++light) {
        while (level < 255 && edges[level + 1] <= light) ++level;
        ASSERT_EQ(linear_to_srgb(static_cast<uint16_t>(light)), level) << light;
    }
}

// The longer edge becomes max_edge and the other edge is rounded to the nearest pixel: 384 x 280
// at 256 gives 280 × 256 / 384 = 186.7, so 187. A picture already inside max_edge keeps its size,
// a shorter edge never drops below 1 (40800 x 1 stays 1 high), and a zero edge gives 0 x 0.
TEST(ThumbnailSize, LongerEdgeFitsNeverScaledUp) {
    struct Case {
        uint16_t width, height;
        unsigned max_edge;
        uint16_t out_width, out_height;
    } cases[] = {
        {320, 200, 128, 128, 80},   {320, 200, 256, 256, 160}, {640, 400, 256, 256, 160},
        {384, 280, 256, 256, 187},  {384, 280, 128, 128, 93},  {320, 200, 320, 320, 200},
        {320, 200, 1024, 320, 200}, {200, 320, 128, 80, 128},  {4080, 8128, 256, 129, 256},
        {40800, 1, 128, 128, 1},    {1, 40640, 1024, 1, 1024}, {3, 2, 2, 2, 1},
        {320, 200, 1, 1, 1},        {0, 200, 128, 0, 0},       {320, 0, 128, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                     std::to_string(c.max_edge));
        const ThumbnailSize size = thumbnail_size(c.width, c.height, c.max_edge);
        EXPECT_EQ(size.width, c.out_width);
        EXPECT_EQ(size.height, c.out_height);
    }
}

// A picture of random indices into a palette of 16 random colours, each
// row repeat times.
Decoded random_picture(int width, int height, uint32_t seed, int repeat = 1) {
    // Each row after the first in a group of repeat copies the row before it, which exercises the
    // scaler's repeated-row path.
    Decoded picture;
    picture.ok = true;
    picture.width = width;
    picture.height = height;
    // The 32-bit linear congruential step wraps modulo 2^32 through uint32_t, so each seed gives
    // the same sequence on every run.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // 48 bytes are the 16 RGB triples. The top byte of each step is one level from 0 to 255.
    for (int i = 0; i < 48; ++i) picture.colours.push_back(static_cast<uint8_t>(next() >> 24));
    for (int y = 0; y < height; ++y) {
        // Row 0 always satisfies 0 % repeat == 0, so pixels already holds a full row whenever
        // end() - width is read.
        if (y % repeat != 0) {
            // The row is copied into last before the insert, because inserting into pixels can
            // reallocate it and invalidate iterators into it.
            const std::vector<int> last(picture.pixels.end() - width, picture.pixels.end());
            picture.pixels.insert(picture.pixels.end(), last.begin(), last.end());
            continue;
        }
        // The top four bits give an index from 0 to 15 into the palette.
        for (int x = 0; x < width; ++x) picture.pixels.push_back(static_cast<int>(next() >> 28));
    }
    return picture;
}

// Converts the palette to linear light, then feeds AreaScaler one source row at a time. A non-null
// return is one finished output row of 3 × out_width bytes, and the rows are appended in order.
RgbPicture scale(const Decoded& picture, uint16_t out_width, uint16_t out_height) {
    LinearRgb colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i] = {srgb_to_linear(picture.colours[3 * i]),
                      srgb_to_linear(picture.colours[3 * i + 1]),
                      srgb_to_linear(picture.colours[3 * i + 2])};
    }
    AreaScaler scaler(static_cast<uint16_t>(picture.width), static_cast<uint16_t>(picture.height),
                      out_width, out_height, colours, 16);
    RgbPicture out{out_width, out_height, {}};
    // before starts empty, so the first row never counts as a repeat.
    std::vector<uint8_t> row(static_cast<size_t>(picture.width)), before;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            row[x] = static_cast<uint8_t>(picture.pixels[y * picture.width + x]);
        // A row like the one before is handed over as such.
        const uint8_t* done = row == before ? scaler.add_row_again() : scaler.add_row(row.data());
        if (done != nullptr) out.rgb.insert(out.rgb.end(), done, done + 3 * out_width);
        before = row;
    }
    return out;
}

// The reference's own size is the scaler's target, so only the pixel values are compared, against
// the plain area sum. Each case gets its own seed and so its own picture.
TEST(AreaScaler, EveryRowAsThePlainAreaSumGivesIt) {
    struct Case {
        int width, height;
        unsigned max_edge;
        int repeat = 1;  // each row so many times, as the vertical factor makes them
    } cases[] = {
        {16, 10, 16},  // no scaling: each pixel itself
        {16, 10, 8},        {320, 200, 128}, {384, 280, 128}, {7, 3, 3},  {3, 7, 3},
        {97, 61, 13},       {640, 400, 256}, {1, 50, 7},      {50, 1, 7}, {9, 9, 1},
        {640, 400, 256, 2}, {64, 60, 17, 3}, {20, 40, 40, 2},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                     std::to_string(c.max_edge));
        const Decoded picture = random_picture(c.width, c.height, seed++, c.repeat);
        const RgbPicture expected = reference_thumbnail(picture, c.max_edge);
        const RgbPicture got = scale(picture, static_cast<uint16_t>(expected.width),
                                     static_cast<uint16_t>(expected.height));
        // Equal sizes mean the scaler emitted every thumbnail row before the pixels are compared.
        ASSERT_EQ(got.rgb.size(), expected.rgb.size());  // every thumbnail row came out
        EXPECT_EQ(got.rgb, expected.rgb);
    }
}

TEST(AreaScaler, FinePatternAveragesToTheGreyItLooks) {
    // Black and white columns, halved: the mean of their light is half of
    // white's, level 188, not the mean of the levels, 128.
    Decoded picture;
    picture.ok = true;
    picture.width = 64;
    picture.height = 2;
    // All 16 colours start black; then colour 1 is set to white.
    picture.colours.assign(48, 0);
    picture.colours[3] = picture.colours[4] = picture.colours[5] = 255;
    // The width is even, so both rows start with black and are identical. The second row therefore
    // reaches the scaler through add_row_again. Each output pixel then averages two black and two
    // white pixels.
    for (int i = 0; i < 128; ++i) picture.pixels.push_back(i % 2);
    const RgbPicture got = scale(picture, 32, 1);
    for (uint8_t level : got.rgb) ASSERT_EQ(level, 188);
}

}  // namespace
