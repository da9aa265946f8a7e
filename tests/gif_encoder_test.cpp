// The GIF87a writer, the LZW compressor and the code packer: exact bytes for
// small images, the code-width rules checked by a strict code reader, and
// whole images decoded again by giflib.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gif/gif_writer.h"
#include "gif_code_stream.h"
#include "test_support.h"

namespace {

// The pixels the callback serves, row by row, for a rectangle at (0, 0).
std::vector<int> served;
uint16_t served_width = 1;
int calls = 0;

int serve_pixel(uint16_t x, uint16_t y) {
    ++calls;
    return served[static_cast<size_t>(y) * served_width + x];
}

// Writes a one-image GIF of pixels (row by row, width across) with the given
// number of colours, colour i being (i, i, i) at resolution 6; returns the
// file's bytes.
Bytes encode(uint16_t width, uint16_t height, int16_t colours, const std::vector<int>& pixels) {
    TempDir dir;
    std::string name = dir.file("out.gif");
    served = pixels;
    served_width = width;
    calls = 0;
    EXPECT_EQ(gif_begin(name.c_str(), width, height, colours, 6), 0);
    for (int16_t i = 0; i < colours; ++i) gif_set_colour(i, i % 64, i % 64, i % 64);
    EXPECT_EQ(gif_write_image(0, 0, -1, -1, serve_pixel), 0);
    EXPECT_EQ(gif_end(), 0);
    return read_file(name);
}

// The data sub-blocks of a file with one image and a table of T entries,
// count bytes included, up to the block terminator.
Bytes data_blocks(const Bytes& gif, size_t table_entries) {
    size_t start = 24 + 3 * table_entries;
    return Bytes(gif.begin() + static_cast<long>(start), gif.end() - 2);
}

// Reads the data sub-blocks (count bytes included) strictly: 255 bytes each
// but the last, which holds 1 to 255, then the code stream as a decoder reads
// it. Returns the pixels, or fails the test; facts, when given, receives what
// the reading found, and last_block the count of the last sub-block.
std::vector<int> decode_blocks(const Bytes& blocks, int cs, CodeStream* facts = nullptr,
                               size_t* last_block = nullptr) {
    Bytes data;
    size_t pos = 0;
    while (pos < blocks.size() && blocks[pos] != 0) {
        size_t n = blocks[pos];
        bool last = pos + 1 + n >= blocks.size();
        if (last && last_block != nullptr) *last_block = n;
        if (!last) {
            EXPECT_EQ(n, 255u) << "a sub-block before the last is not full";
        }
        EXPECT_LE(pos + 1 + n, blocks.size());
        data.insert(data.end(), blocks.begin() + static_cast<long>(pos + 1),
                    blocks.begin() + static_cast<long>(std::min(blocks.size(), pos + 1 + n)));
        pos += 1 + n;
    }
    EXPECT_EQ(pos, blocks.size()) << "an empty sub-block";

    CodeStream stream = read_code_stream(data, cs, UINT64_MAX);
    EXPECT_EQ(stream.error, "");
    if (facts != nullptr) *facts = stream;
    return std::vector<int>(stream.pixels.begin(), stream.pixels.end());
}

TEST(GifEncoderTest, CountBits) {
    struct Case {
        unsigned n;
        int bits;
    };
    const Case cases[] = {{0, 0},   {1, 1},   {2, 1},   {3, 2},   {4, 2},     {5, 3},  {8, 3},
                          {9, 4},   {16, 4},  {17, 5},  {32, 5},  {33, 6},    {64, 6}, {65, 7},
                          {128, 7}, {129, 8}, {256, 8}, {257, 9}, {65535, 16}};
    for (const Case& c : cases) EXPECT_EQ(count_bits(static_cast<uint16_t>(c.n)), c.bits) << c.n;
}

TEST(GifEncoderTest, OnePixelFileIsExactly35Bytes) {
    TempDir dir;
    std::string name = dir.file("one.gif");
    served = {1};
    served_width = 1;
    ASSERT_EQ(gif_begin(name.c_str(), 1, 1, 2, 6), 0);
    gif_set_colour(0, 0, 0, 0);
    gif_set_colour(1, 63, 63, 63);
    ASSERT_EQ(gif_write_image(0, 0, -1, -1, serve_pixel), 0);
    ASSERT_EQ(gif_end(), 0);
    const Bytes expected = {0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x01, 0x00, 0x01, 0x00, 0xD0, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
                            0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x4C, 0x01, 0x00, 0x3B};
    EXPECT_EQ(read_file(name), expected);
}

TEST(GifEncoderTest, CodeStreamsOfSmallImages) {
    struct Case {
        const char* what;
        uint16_t width, height;
        int16_t colours;
        std::vector<int> pixels;
        Bytes blocks;
    };
    const Case cases[] = {
        {"no pixels: clear and end code", 0, 0, 2, {}, {0x01, 0x2C}},
        {"one pixel of 3: codes 4, 3, 5", 1, 1, 4, {3}, {0x02, 0x5C, 0x01}},
        {"eight zeros: the width grows after code 8",
         8,
         1,
         2,
         std::vector<int>(8, 0),
         {0x03, 0x84, 0x6F, 0x05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes gif = encode(c.width, c.height, c.colours, c.pixels);
        size_t entries = c.colours <= 2 ? 2 : 4;
        EXPECT_EQ(gif[23 + 3 * entries], 2) << "code size";
        EXPECT_EQ(data_blocks(gif, entries), c.blocks);
    }
}

TEST(GifEncoderTest, ColourTableSizesAndScaling) {
    struct Case {
        int16_t colours;
        int flags;
        size_t entries;
        int code_size;
    };
    const Case cases[] = {{1, 0xD0, 2, 2}, {2, 0xD0, 2, 2},   {3, 0xD1, 4, 2},
                          {4, 0xD1, 4, 2}, {16, 0xD3, 16, 4}, {256, 0xD7, 256, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        Bytes gif = encode(2, 1, c.colours, {0, 0});
        EXPECT_EQ(gif[10], c.flags);
        EXPECT_EQ(gif[13 + 3 * c.entries], 0x2C);
        EXPECT_EQ(gif[23 + 3 * c.entries], c.code_size);
        // Entries never set stay black.
        for (size_t i = static_cast<size_t>(c.colours); i < c.entries; ++i) {
            EXPECT_EQ(gif[13 + 3 * i] | gif[14 + 3 * i] | gif[15 + 3 * i], 0);
        }
    }

    struct Scale {
        int16_t resolution, component;
        int byte;
    };
    const Scale scales[] = {{6, 0, 0},    {6, 1, 4},    {6, 21, 85},  {6, 32, 129},
                            {6, 42, 170}, {6, 62, 250}, {6, 63, 255}, {8, 200, 200},
                            {1, 1, 255},  {3, 5, 182},  {6, 64, 3},   {6, -1, 252}};
    for (const Scale& s : scales) {
        TempDir dir;
        std::string name = dir.file("scale.gif");
        served = {0};
        served_width = 1;
        ASSERT_EQ(gif_begin(name.c_str(), 1, 1, 2, s.resolution), 0);
        gif_set_colour(1, s.component, 0, s.component);
        ASSERT_EQ(gif_write_image(0, 0, -1, -1, serve_pixel), 0);
        // A colour set after the image does not reach the file.
        gif_set_colour(1, 0, 0, 0);
        ASSERT_EQ(gif_end(), 0);
        Bytes gif = read_file(name);
        EXPECT_EQ(gif[16], s.byte) << "resolution " << s.resolution << " value " << s.component;
        EXPECT_EQ(gif[18], s.byte);
        EXPECT_EQ(gif[10] >> 4 & 7, s.resolution - 1);
    }
}

TEST(GifEncoderTest, ImageRectangleDefaultsAndNegativeValues) {
    struct Case {
        int16_t left, top, width, height;
        uint16_t out_left, out_top, out_width, out_height;
    };
    const Case cases[] = {
        {7, 3, -1, -1, 0, 0, 12, 5}, {-5, -2, 10, 4, 0, 0, 10, 4},
        {2, 1, 3, 2, 2, 1, 3, 2},    {4, 4, 0, 3, 4, 4, 0, 3},  // width 0: no pixels at all
        {0, 0, 5, 0, 0, 0, 5, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string name = dir.file("rect.gif");
        served.assign(12 * 5, 1);
        served_width = 12;
        calls = 0;
        ASSERT_EQ(gif_begin(name.c_str(), 12, 5, 2, 6), 0);
        ASSERT_EQ(gif_write_image(c.left, c.top, c.width, c.height, serve_pixel), 0);
        ASSERT_EQ(gif_end(), 0);
        Bytes gif = read_file(name);
        auto word = [&](size_t at) { return gif[at] | gif[at + 1] << 8; };
        EXPECT_EQ(word(20), c.out_left);
        EXPECT_EQ(word(22), c.out_top);
        EXPECT_EQ(word(24), c.out_width);
        EXPECT_EQ(word(26), c.out_height);
        EXPECT_EQ(calls, c.out_width * c.out_height);
        std::vector<int> pixels = decode_blocks(data_blocks(gif, 2), 2);
        EXPECT_EQ(pixels.size(), static_cast<size_t>(calls));
    }
}

// Pseudo-random images of every length from 1 to 1500 pixels, in 4 and 16
// colours, cross every code-width boundary and the first sub-block
// boundaries. Among them are end codes that a decoder reads one bit wider
// than the code before, ending exactly at the top of the last byte: written
// one bit narrower, the data would end inside the end code. And among them
// are end codes that end exactly at the top of byte 254 of a block: the
// block is then the last sub-block, of 255 bytes, and no empty one follows
// (decode_blocks fails on an empty sub-block).
TEST(GifEncoderTest, EveryLengthReadsBackExactly) {
    std::mt19937 random(7);
    int widened_at_byte_top = 0;
    int full_last_block = 0;
    for (int round = 0; round < 3; ++round) {
        for (int16_t colours : {4, 16}) {
            for (uint16_t n = 1; n <= 1500; ++n) {
                std::vector<int> pixels(n);
                for (int& p : pixels)
                    p = static_cast<int>(random() % static_cast<unsigned>(colours));
                Bytes gif = encode(n, 1, colours, pixels);
                CodeStream facts;
                size_t last_block = 0;
                std::vector<int> back =
                    decode_blocks(data_blocks(gif, static_cast<size_t>(colours)),
                                  colours == 4 ? 2 : 4, &facts, &last_block);
                ASSERT_EQ(back, pixels) << n << " pixels, " << colours << " colours";
                if (facts.end_code_widened && facts.ends_at_byte_top) ++widened_at_byte_top;
                if (last_block == 255 && facts.ends_at_byte_top) ++full_last_block;
            }
        }
    }
    EXPECT_GE(widened_at_byte_top, 1) << "the sweep no longer reaches the widened end code";
    EXPECT_GE(full_last_block, 1) << "the sweep no longer reaches a last sub-block of 255 bytes";
}

// Large images fill the string table many times over (the clear code then
// goes out at 12 bits) and span many sub-blocks; both readers agree.
TEST(GifEncoderTest, LargeImagesWithTableResetsDecodeWithGiflib) {
    std::mt19937 random(11);
    struct Case {
        uint16_t width, height;
        int16_t colours;
        int runs;  // pixels repeat in runs of this length
    };
    const Case cases[] = {{320, 200, 16, 1}, {640, 400, 2, 1}, {333, 77, 4, 3}, {257, 300, 256, 1}};
    for (const Case& c : cases) {
        std::vector<int> pixels(static_cast<size_t>(c.width) * c.height);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = (i % static_cast<size_t>(c.runs) == 0)
                            ? static_cast<int>(random() % static_cast<unsigned>(c.colours))
                            : pixels[i - 1];
        }
        Bytes gif = encode(c.width, c.height, c.colours, pixels);
        int cs = std::max(2, count_bits(static_cast<uint16_t>(c.colours)));
        EXPECT_EQ(
            decode_blocks(data_blocks(gif, 1u << count_bits(static_cast<uint16_t>(c.colours))), cs),
            pixels);
        if (!giflib_available()) continue;
        Decoded decoded = giflib_decode(gif);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        EXPECT_EQ(decoded.pixels, pixels);
    }
}

// A row source gives the same file as the pixel callback over the same
// pixels, for rectangles anywhere on the screen and across table resets,
// and is asked for each row once, in order.
struct ServedRows {
    uint16_t left;
    std::vector<int> rows_asked;
    std::vector<uint8_t> pens;
    static const uint8_t* row(void* context, uint16_t y, uint16_t& count) {
        ServedRows& s = *static_cast<ServedRows*>(context);
        s.rows_asked.push_back(y);
        s.pens.assign(count, 0);
        for (size_t i = 0; i < count; ++i)
            s.pens[i] = static_cast<uint8_t>(served[y * size_t{served_width} + s.left + i]);
        return s.pens.data();
    }
};

TEST(GifEncoderTest, RowSourceWritesWhatTheCallbackWrites) {
    std::mt19937 random(5);
    struct Case {
        int16_t left, top, width, height;
    };
    const Case cases[] = {{0, 0, -1, -1},   {3, 2, 100, 40}, {299, 0, 1, 200},
                          {0, 199, 300, 1}, {5, 5, 0, 7},    {7, 9, 1, 1}};
    served_width = 300;
    served.resize(300 * 200);
    // 16 colours take the compressor's path for small codes, 256 the other.
    for (int16_t colours : {16, 256}) {
        for (size_t i = 0; i < served.size(); ++i) {
            served[i] = i % 7 == 0 ? static_cast<int>(random() % static_cast<unsigned>(colours))
                                   : served[i - 1];
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << colours << " colours, " << c.left << ", " << c.top
                                            << ", " << c.width << " x " << c.height);
            TempDir dir;
            std::string by_pixel = dir.file("pixel.gif"), by_row = dir.file("row.gif");
            ASSERT_EQ(gif_begin(by_pixel.c_str(), 300, 200, colours, 6), 0);
            ASSERT_EQ(gif_write_image(c.left, c.top, c.width, c.height, serve_pixel), 0);
            ASSERT_EQ(gif_end(), 0);
            ServedRows rows{static_cast<uint16_t>(c.width < 0 ? 0 : c.left), {}, {}};
            ASSERT_EQ(gif_begin(by_row.c_str(), 300, 200, colours, 6), 0);
            ASSERT_EQ(gif_write_image(c.left, c.top, c.width, c.height,
                                      RowSource{ServedRows::row, &rows}),
                      0);
            ASSERT_EQ(gif_end(), 0);
            EXPECT_EQ(read_file(by_row), read_file(by_pixel));
            std::vector<int> expected_rows;
            const int top = c.height < 0 ? 0 : c.top, height = c.height < 0 ? 200 : c.height;
            for (int y = top; y < top + height && c.width != 0; ++y) expected_rows.push_back(y);
            EXPECT_EQ(rows.rows_asked, expected_rows);
        }
    }
}

// A -1 from the pixel callback ends the image at that pixel: the callback
// is not called again, and the file holds the pixels before it. A row
// source ends the image the same way by giving fewer pixels of a row.
TEST(GifEncoderTest, TheSourceEndsTheImageEarly) {
    struct Case {
        const char* what;
        size_t end_at;  // the index of the pixel that is -1
    };
    const Case cases[] = {{"at the first pixel", 0},
                          {"inside the first row", 5},
                          {"at the start of a row", 40},
                          {"inside the last row", 37 * 40 + 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> pixels(40 * 38);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<int>(i * 7 / 5 % 4);
        pixels[c.end_at] = -1;
        Bytes gif = encode(40, 38, 4, pixels);
        EXPECT_EQ(calls, static_cast<int>(c.end_at) + 1);
        const std::vector<int> before(pixels.begin(), pixels.begin() + static_cast<long>(c.end_at));
        EXPECT_EQ(decode_blocks(data_blocks(gif, 4), 2), before);

        struct EndingRows {
            size_t end_at;
            std::vector<uint8_t> pens;
            static const uint8_t* row(void* context, uint16_t y, uint16_t& count) {
                EndingRows& s = *static_cast<EndingRows*>(context);
                const size_t first = size_t{y} * 40;
                if (s.end_at < first + count) count = static_cast<uint16_t>(s.end_at - first);
                for (size_t i = 0; i < count; ++i)
                    s.pens[i] = static_cast<uint8_t>(served[first + i]);
                return s.pens.data();
            }
        };
        EndingRows rows{c.end_at, std::vector<uint8_t>(40)};
        TempDir dir;
        std::string name = dir.file("rows.gif");
        ASSERT_EQ(gif_begin(name.c_str(), 40, 38, 4, 6), 0);
        for (int16_t i = 0; i < 4; ++i) gif_set_colour(i, i, i, i);
        ASSERT_EQ(gif_write_image(0, 0, -1, -1, RowSource{EndingRows::row, &rows}), 0);
        ASSERT_EQ(gif_end(), 0);
        EXPECT_EQ(read_file(name), gif);
    }
}

// A row source that breaks its contract (pens far above the colour count)
// gets a picture that means nothing, but the compressor's slots stay inside
// its table: the sanitizer build of this test reads nothing outside it.
TEST(GifEncoderTest, RowSourceOutsideItsContractStaysInsideTheTable) {
    struct WrongPens {
        std::vector<uint8_t> pens = std::vector<uint8_t>(300);
        static const uint8_t* row(void* context, uint16_t y, uint16_t&) {
            WrongPens& s = *static_cast<WrongPens*>(context);
            for (size_t x = 0; x < 300; ++x) s.pens[x] = static_cast<uint8_t>(255 - (x + y) % 7);
            return s.pens.data();
        }
    };
    for (int16_t colours : {4, 16, 64}) {
        TempDir dir;
        std::string name = dir.file("wrong.gif");
        WrongPens rows;
        ASSERT_EQ(gif_begin(name.c_str(), 300, 100, colours, 6), 0);
        EXPECT_EQ(gif_write_image(0, 0, -1, -1, RowSource{WrongPens::row, &rows}), 0)
            << colours << " colours";
        EXPECT_EQ(gif_end(), 0);
    }
}

TEST(GifEncoderTest, FailuresAreReported) {
    // A file that cannot be created.
    TempDir dir;
    EXPECT_EQ(gif_begin(dir.path().c_str(), 1, 1, 2, 6), 1);
    // A full disk shows at the latest when the file is flushed and closed.
    // Windows has no device that is always full.
    if (MURALIS_TEST_WINDOWS) return;
    served = {0};
    served_width = 1;
    ASSERT_EQ(gif_begin("/dev/full", 1, 1, 2, 6), 0);
    gif_write_image(0, 0, -1, -1, serve_pixel);
    EXPECT_EQ(gif_end(), 2);
}

}  // namespace
