// make_samples: writes the bundled sample snapshots (BARS.SNA, TEXT.SNA,
// FINE.SNA, WIDE.SNA) into the directory named by its one argument.
//
// Each picture is drawn on a canvas of screen pixels and then placed into the
// 64 KB RAM image through set_pen, with the screen's address model
// (screen_address.h): raster line n of every character row lives in the n-th
// 2048-byte block of the 16 KB screen page, and with overscan a row start
// past 2048 moves on to the next 16 KB page. Every placed pixel is read back
// afterwards, so a layout in which two screen pixels would share a bit is
// refused.
// The output depends on nothing but this code.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "screen_address.h"
#include "snapshot_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "make_samples: %s\n", message.c_str());
    std::exit(1);
}

// The RAM address of the byte that holds screen pixel (xs, ys); an overscan
// screen must fit the 32 KB that the converter reads.
uint16_t address_of(const ScreenLayout& l, int xs, int ys) {
    if (xs < 0 || static_cast<uint32_t>(xs) >= l.width || ys < 0 ||
        static_cast<uint32_t>(ys) >= l.height)
        fail("pixel outside the screen");
    const auto x = static_cast<uint32_t>(xs), y = static_cast<uint32_t>(ys);
    if (l.overscan && screen_offset(l, x, y) >= 32768) fail("overscan screen larger than 32 KB");
    return ram_address(l, x, y);
}

void set_pen(Bytes& ram, const ScreenLayout& l, int xs, int ys, int pen) {
    uint8_t& b = ram[address_of(l, xs, ys)];
    b = with_pen(l.mode, b, static_cast<unsigned>(xs % l.pixel_p_byte), pen);
}

int pen_at(const Bytes& ram, const ScreenLayout& l, int xs, int ys) {
    return pen_in_byte(l.mode, ram[address_of(l, xs, ys)],
                       static_cast<unsigned>(xs % l.pixel_p_byte));
}

// A picture in pens, one entry per screen pixel.
struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> pens;

    Canvas(int w, int h) : width(w), height(h), pens(static_cast<size_t>(w) * h, 0) {}

    void set(int x, int y, int pen) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            pens[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(pen);
        }
    }
    int get(int x, int y) const { return pens[static_cast<size_t>(y) * width + x]; }

    void fill(int x0, int y0, int w, int h, int pen) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) set(x, y, pen);
        }
    }
    // An outline of the given thickness just inside the rectangle.
    void frame(int x0, int y0, int w, int h, int tx, int ty, int pen) {
        fill(x0, y0, w, ty, pen);
        fill(x0, y0 + h - ty, w, ty, pen);
        fill(x0, y0, tx, h, pen);
        fill(x0 + w - tx, y0, tx, h, pen);
    }
    void line(int x0, int y0, int x1, int y1, int pen) {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(x0, y0, pen);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
};

// A few 8 x 8 glyphs, top row first, bit 7 the leftmost pixel.
struct Glyph {
    char c;
    uint8_t rows[8];
};

constexpr Glyph FONT[] = {
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0x00}},
    {'>', {0x30, 0x18, 0x0C, 0x06, 0x0C, 0x18, 0x30, 0x00}},
    {'0', {0x3C, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x3C, 0x00}},
    {'1', {0x18, 0x38, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00}},
    {'2', {0x3C, 0x66, 0x06, 0x0C, 0x18, 0x30, 0x7E, 0x00}},
    {'3', {0x3C, 0x66, 0x06, 0x1C, 0x06, 0x66, 0x3C, 0x00}},
    {'4', {0x0C, 0x1C, 0x3C, 0x6C, 0x7E, 0x0C, 0x0C, 0x00}},
    {'A', {0x18, 0x3C, 0x66, 0x66, 0x7E, 0x66, 0x66, 0x00}},
    {'C', {0x3C, 0x66, 0x60, 0x60, 0x60, 0x66, 0x3C, 0x00}},
    {'D', {0x78, 0x6C, 0x66, 0x66, 0x66, 0x6C, 0x78, 0x00}},
    {'E', {0x7E, 0x60, 0x60, 0x7C, 0x60, 0x60, 0x7E, 0x00}},
    {'F', {0x7E, 0x60, 0x60, 0x7C, 0x60, 0x60, 0x60, 0x00}},
    {'G', {0x3C, 0x66, 0x60, 0x6E, 0x66, 0x66, 0x3C, 0x00}},
    {'I', {0x3C, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C, 0x00}},
    {'L', {0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x7E, 0x00}},
    {'M', {0x63, 0x77, 0x7F, 0x6B, 0x63, 0x63, 0x63, 0x00}},
    {'N', {0x66, 0x76, 0x7E, 0x7E, 0x6E, 0x66, 0x66, 0x00}},
    {'O', {0x3C, 0x66, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00}},
    {'P', {0x7C, 0x66, 0x66, 0x7C, 0x60, 0x60, 0x60, 0x00}},
    {'R', {0x7C, 0x66, 0x66, 0x7C, 0x6C, 0x66, 0x66, 0x00}},
    {'S', {0x3C, 0x66, 0x60, 0x3C, 0x06, 0x66, 0x3C, 0x00}},
    {'U', {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00}},
    {'V', {0x66, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x18, 0x00}},
    {'Y', {0x66, 0x66, 0x66, 0x3C, 0x18, 0x18, 0x18, 0x00}},
};

const Glyph& glyph_of(char c) {
    for (const Glyph& g : FONT) {
        if (g.c == c) return g;
    }
    fail(std::string("no glyph for '") + c + "'");
}

// Draws text with each glyph pixel sx screen pixels wide and sy lines high;
// only the set pixels of a glyph are drawn.
void draw_text(Canvas& c, int x0, int y0, const std::string& text, int sx, int sy, int pen) {
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = glyph_of(text[i]);
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                if (g.rows[row] & (0x80 >> col)) {
                    c.fill(x0 + (static_cast<int>(i) * 8 + col) * sx, y0 + row * sy, sx, sy, pen);
                }
            }
        }
    }
}

void draw_text_centred(Canvas& c, int y0, const std::string& text, int sx, int sy, int pen) {
    const int w = static_cast<int>(text.size()) * 8 * sx;
    draw_text(c, (c.width - w) / 2, y0, text, sx, sy, pen);
}

// One sample: header values and the painter of its picture.
struct Sample {
    const char* name;
    uint8_t version;
    uint8_t inks[17];  // pens 0 to 15, then the border
    uint8_t mode;
    const uint8_t* crtc;  // R0 to R17
    void (*paint)(Canvas&);
};

// The snapshot of sample s showing picture, a canvas of screen pixels.
Bytes sample_snapshot(const Sample& s, const Canvas& picture) {
    const ScreenLayout l = screen_layout(s.mode, s.crtc, 1, 1);
    if (static_cast<uint32_t>(picture.width) != l.width ||
        static_cast<uint32_t>(picture.height) != l.height)
        fail(std::string(s.name) + ": canvas size");

    SnapshotFields fields;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) set_pen(fields.ram, l, x, y, picture.get(x, y));
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (pen_at(fields.ram, l, x, y) != picture.get(x, y)) {
                fail(std::string(s.name) + ": screen pixels overlap in RAM at " +
                     std::to_string(x) + "," + std::to_string(y));
            }
        }
    }

    fields.version = s.version;
    for (int i = 0; i < 17; ++i) fields.inks[i] = s.inks[i];
    // Gate-array mode and ROM configuration: both ROMs disabled, as a
    // program that draws its own screen usually leaves them.
    fields.mode = static_cast<uint8_t>(0x8C | s.mode);
    for (int i = 0; i < 18; ++i) fields.crtc[i] = s.crtc[i];
    fields.memory_kb = 64;
    if (s.version >= 2) {
        for (uint8_t& value : fields.mode_values) value = s.mode;
    }
    return make_snapshot(fields);
}

// Mode 0: the 16 pens as vertical bars, and below them the same bars in
// reverse order, shifted by half a bar so that bytes mix two pens.
void paint_bars(Canvas& c) {
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            c.set(x, y, y < 160 ? x / 10 : 15 - ((x + 5) / 10) % 16);
        }
    }
}

// Mode 1: a framed title screen in four pens with a swatch of each pen.
void paint_text(Canvas& c) {
    c.frame(4, 4, c.width - 8, c.height - 8, 3, 3, 3);
    c.frame(10, 10, c.width - 20, c.height - 20, 1, 1, 2);
    draw_text_centred(c, 22, "MURALIS", 3, 3, 1);
    draw_text_centred(c, 60, "SNA -> GIF", 2, 2, 2);
    draw_text_centred(c, 88, "MODE 1   4 PENS", 1, 1, 2);
    for (int pen = 0; pen < 4; ++pen) {
        const int x0 = 36 + pen * 64;
        c.fill(x0, 108, 56, 40, pen);
        c.frame(x0 - 2, 106, 60, 44, 2, 2, 1);
        draw_text(c, x0 + 24, 154, std::string(1, static_cast<char>('0' + pen)), 1, 1, 1);
    }
    draw_text(c, 20, 166, "READY", 1, 1, 1);
    c.fill(20, 176, 8, 8, 1);
}

// Mode 2: checkerboards, a zone plate and a fan of one-pixel lines. A mode-2
// pixel is shown twice as high as wide, so vertical distances count double.
void paint_fine(Canvas& c) {
    c.frame(0, 0, c.width, c.height, 1, 1, 1);
    c.line(213, 0, 213, c.height - 1, 1);
    c.line(426, 0, 426, c.height - 1, 1);

    // Checkerboards with cells of 1 x 1, 2 x 1, 4 x 2 and 8 x 4 pixels.
    const int cell_w[4] = {1, 2, 4, 8};
    const int cell_h[4] = {1, 1, 2, 4};
    for (int q = 0; q < 4; ++q) {
        const int x0 = 2 + (q % 2) * 106;
        const int y0 = 2 + (q / 2) * 98;
        for (int y = y0; y < y0 + 96; ++y) {
            for (int x = x0; x < x0 + 104; ++x) {
                c.set(x, y, ((x - x0) / cell_w[q] + (y - y0) / cell_h[q]) & 1);
            }
        }
    }

    // A zone plate: rings that narrow outwards until they alias into moire.
    const int cx = 319;
    const int cy = 99;
    for (int y = 1; y < c.height - 1; ++y) {
        for (int x = 214; x < 426; ++x) {
            const int dx = x - cx;
            const int dy = 2 * (y - cy);
            c.set(x, y, ((dx * dx + dy * dy) / 400) & 1);
        }
    }

    // A fan of lines from the lower left corner of the right panel, then
    // vertical and horizontal lines one pixel apart.
    c.line(427, 99, c.width - 2, 99, 1);
    for (int x = 428; x < c.width - 1; x += 6) c.line(428, 98, x, 1, 1);
    for (int y = 1; y < 98; y += 4) c.line(428, 98, c.width - 2, y, 1);
    for (int y = 100; y < c.height - 1; ++y) {
        for (int x = 427; x < c.width - 1; ++x) {
            c.set(x, y, x < 532 ? (x & 1) : (y & 1));
        }
    }
}

// Mode 0 overscan: diagonal bands over the whole area, a frame round its
// edge and one round the size of the usual screen.
void paint_wide(Canvas& c) {
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) c.set(x, y, 1 + ((2 * x + y) / 12) % 14);
    }
    c.frame(0, 0, c.width, c.height, 1, 1, 15);
    // The usual 160 x 200 screen, centred.
    const int x0 = (c.width - 160) / 2;
    const int y0 = (c.height - 200) / 2;
    c.frame(x0 - 1, y0 - 1, 162, 202, 1, 1, 15);
    c.fill(x0 + 8, y0 + 84, 144, 32, 0);
    c.frame(x0 + 8, y0 + 84, 144, 32, 1, 1, 15);
    draw_text_centred(c, y0 + 92, "OVERSCAN", 1, 2, 15);
}

// Standard screen: 40 x 25 characters of 8 raster lines at 0xC000.
constexpr uint8_t STANDARD_CRTC[18] = {63, 40, 46, 0x8E, 38, 0, 25, 30, 0,
                                       7,  0,  0,  0x30, 0,  0, 0,  0,  0};
// Overscan: 48 x 35 characters of 96 bytes from 0xC000 + 32, running on into
// 0x0000 (the page after 0xC000 wraps round). Starting 32 bytes in puts the
// change of page exactly between character rows 20 and 21; a row that
// straddled the end of a 2048-byte block would spill into the block of the
// next raster line and land on the bytes of character row 0.
constexpr uint8_t OVERSCAN_CRTC[18] = {63, 48, 50, 0x8E, 38,   0, 35, 35, 0,
                                       7,  0,  0,  0x3C, 0x10, 0, 0,  0,  0};

const Sample SAMPLES[] = {
    {"BARS.SNA",
     1,
     {20, 28, 12, 14, 30, 10, 26, 18, 22, 2, 6, 19, 21, 29, 13, 11, 20},
     0,
     STANDARD_CRTC,
     paint_bars},
    {"TEXT.SNA",
     1,
     {4, 10, 19, 12, 4, 10, 19, 12, 4, 10, 19, 12, 4, 10, 19, 12, 4},
     1,
     STANDARD_CRTC,
     paint_text},
    {"FINE.SNA",
     2,
     {20, 11, 20, 11, 20, 11, 20, 11, 20, 11, 20, 11, 20, 11, 20, 11, 20},
     2,
     STANDARD_CRTC,
     paint_fine},
    {"WIDE.SNA",
     2,
     {20, 28, 12, 14, 30, 10, 26, 18, 22, 2, 6, 19, 21, 29, 13, 11, 20},
     0,
     OVERSCAN_CRTC,
     paint_wide},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples <directory>\n");
        return 1;
    }
    for (const Sample& s : SAMPLES) {
        const ScreenLayout l = screen_layout(s.mode, s.crtc, 1, 1);
        Canvas canvas(static_cast<int>(l.width), static_cast<int>(l.height));
        s.paint(canvas);
        const Bytes bytes = sample_snapshot(s, canvas);
        const std::string path = std::string(argv[1]) + "/" + s.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) fail("cannot write " + path);
    }
    return 0;
}
