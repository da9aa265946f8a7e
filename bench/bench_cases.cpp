/*
 * Builds the table of benchmark cases and, for any case, the snapshot bytes it converts.
 * build_cases crosses content kinds, modes and CRTC register sets through make, which names each
 * case and sizes its picture with screen_layout, and bench_cases keeps the table in a
 * function-local static. make_case_snapshot fills the 64 KB of RAM either with Xorshift bytes or
 * with a TextScreen drawn pixel by pixel through ram_address and with_pen, then packs it with
 * make_snapshot.
 */
#include "bench_cases.h"

#include <cstring>

#include "screen_address.h"
#include "snapshot_writer.h"

namespace {

// The usual screen: 40 x 25 characters of 8 raster lines at 0xC000.
constexpr uint8_t STANDARD[18] = {63, 40, 46, 0x8E, 38, 0, 25, 30, 0, 7, 0, 0, 0x30, 0, 0, 0, 0, 0};
// An overscan screen of 48 x 34 characters at 0x8000 that runs on into the
// page at 0xC000 (R12 bits 2 and 3 both set).
constexpr uint8_t OVERSCAN[18] = {63, 48, 50, 0x8E, 38, 0, 34, 35, 0, 7, 0, 0, 0x2C, 0, 0, 0, 0, 0};
// A screen of 4 x 2 characters.
constexpr uint8_t TINY[18] = {63, 4, 46, 0x8E, 38, 0, 2, 30, 0, 7, 0, 0, 0x30, 0, 0, 0, 0, 0};

// A 32-bit xorshift generator with shifts 13, 17 and 5; a zero state would stay zero, and every
// seed used here is non-zero.
struct Xorshift {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

BenchCase make(Content content, const char* kind, int mode, const uint8_t (&crtc)[18],
               const char* geometry, int hfactor, int vfactor) {
    BenchCase c;
    // For example text, mode 1 and "std" give "text/m1/std"; find_case matches this exact form and
    // case_stem turns its slashes into underscores.
    c.name = std::string(kind) + "/m" + std::to_string(mode) + "/" + geometry;
    c.content = content;
    c.mode = mode;
    std::memcpy(c.crtc, crtc, sizeof c.crtc);
    c.hfactor = hfactor;
    c.vfactor = vfactor;
    const ScreenLayout l = screen_layout(mode, crtc, hfactor, vfactor);
    c.width = static_cast<uint16_t>(l.width);
    c.height = static_cast<uint16_t>(l.height);
    return c;
}

std::vector<BenchCase> build_cases() {
    struct Kind {
        Content content;
        const char* name;
    };
    const Kind kinds[3] = {
        {Content::TEXT, "text"}, {Content::RANDOM, "random"}, {Content::ZERO, "zero"}};
    std::vector<BenchCase> cases;
    for (const Kind& k : kinds) {
        // Three kinds times three modes times two geometries give the first 18 cases; three large
        // cases and the tiny one follow, 22 in all, with the tiny one last.
        for (int mode = 0; mode < 3; ++mode) {
            cases.push_back(make(k.content, k.name, mode, STANDARD, "std", 0, 0));
            cases.push_back(make(k.content, k.name, mode, OVERSCAN, "overscan", 0, 0));
        }
    }
    for (const Kind& k : kinds)
        cases.push_back(make(k.content, k.name, 2, STANDARD, "large", 4, 10));
    cases.push_back(make(Content::TEXT, "text", 1, TINY, "tiny", 0, 0));
    return cases;
}

// A pen for every screen pixel of a realistic screen: a title bar, a frame,
// lines of text in 8 x 8 glyphs with ragged ends, and a filled panel.
class TextScreen {
  public:
    TextScreen(int pens, int width, int height) : pens_(pens), width_(width), height_(height) {
        Xorshift rng{12345};
        for (auto& glyph : glyphs_) {
            // Masking with 0x7E clears the leftmost and rightmost column of every glyph row, and
            // row 7 stays empty, so neighbouring glyphs and text lines never touch.
            for (int row = 0; row < 7; ++row) glyph[row] = static_cast<uint8_t>(rng.next() & 0x7E);
            glyph[7] = 0;
        }
        Xorshift text{777};
        // One character per 8 x 8 cell, plus a spare column and row, so glyph_bit's index stays
        // inside the vector for any pixel of the screen.
        chars_.resize(static_cast<std::size_t>((width / 8 + 1) * (height / 8 + 1)));
        int run = 0;
        for (auto& ch : chars_) {
            if (run == 0) {
                // Each word is 2 to 9 characters long and is preceded by a space cell marked -1,
                // which glyph_bit draws as blank.
                run = 2 + static_cast<int>(text.next() % 8);
                ch = -1;  // a space between words
            } else {
                ch = static_cast<int>(text.next() % 64);
                --run;
            }
        }
    }

    int pen(int xs, int ys) const {
        int accent = pens_ > 2 ? 2 : 1;
        int panel = pens_ > 2 ? 3 : 1;
        if (xs < 4 || xs >= width_ - 4 || ys < 2 || ys >= height_ - 2) return accent;  // frame
        if (ys < 16) {  // title bar: inverse text
            if (ys < 4 || ys >= 12 || xs < 16 || xs >= width_ / 2) return accent;
            return glyph_bit(xs, ys - 4) ? 0 : accent;
        }
        if (xs >= width_ * 3 / 4 && ys >= height_ / 2) return panel;  // a flat panel
        int line = (ys - 16) / 8;
        int length = width_ / 8 - 4 - (line * 7) % (width_ / 16 + 1);  // ragged right
        int column = (xs - 8) / 8;
        if (xs < 8 || column >= length) return 0;
        if (!glyph_bit(xs - 8, ys - 16)) return 0;
        // With 16 pens the ink cycles through pens 1 to 15, one per text line; with fewer pens
        // every glyph pixel is pen 1.
        return pens_ > 4 ? 1 + line % (pens_ - 1) : 1;
    }

  private:
    bool glyph_bit(int x, int y) const {
        int ch = chars_[static_cast<std::size_t>((y / 8) * (width_ / 8 + 1) + x / 8)];
        if (ch < 0) return false;
        return (glyphs_[ch][y % 8] >> (7 - x % 8)) & 1;
    }

    int pens_, width_, height_;
    uint8_t glyphs_[64][8];
    std::vector<int> chars_;
};

}  // namespace

const std::vector<BenchCase>& bench_cases() {
    // Built once on first use and never changed afterwards, so the pointers that find_case returns
    // stay valid.
    static const std::vector<BenchCase> cases = build_cases();
    return cases;
}

const BenchCase* find_case(const std::string& name) {
    for (const BenchCase& c : bench_cases())
        if (c.name == name) return &c;
    return nullptr;
}

std::string case_stem(const BenchCase& c) {
    std::string stem = c.name;
    for (char& ch : stem)
        if (ch == '/') ch = '_';
    return stem;
}

std::vector<uint8_t> make_case_snapshot(const BenchCase& c) {
    SnapshotFields fields;
    std::vector<uint8_t>& ram = fields.ram;
    if (c.content == Content::RANDOM) {
        Xorshift rng{0x9E3779B9u};
        for (uint8_t& b : ram) b = static_cast<uint8_t>(rng.next() >> 24);
    } else if (c.content == Content::TEXT) {
        // The screen as the video hardware reads it (screen_address.h).
        const ScreenLayout l = screen_layout(c.mode, c.crtc, 1, 1);
        const int ppb = l.pixel_p_byte;
        const int width = static_cast<int>(l.width), height = static_cast<int>(l.height);
        // Pixels per byte pick the pen count: 2 per byte gives 16 pens, 4 gives 4, and anything
        // else gives 2.
        TextScreen screen(ppb == 2 ? 16 : ppb == 4 ? 4 : 2, width, height);
        for (int ys = 0; ys < height; ++ys) {
            for (int xs = 0; xs < width; ++xs) {
                uint8_t& b =
                    ram[ram_address(l, static_cast<uint32_t>(xs), static_cast<uint32_t>(ys))];
                b = with_pen(c.mode, b, static_cast<unsigned>(xs % ppb), screen.pen(xs, ys));
            }
        }
    }
    static const uint8_t INKS[17] = {20, 11, 6, 24, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 20};
    std::memcpy(fields.inks, INKS, sizeof INKS);
    fields.version = 1;
    fields.mode = static_cast<uint8_t>(0x80 | c.mode);
    std::memcpy(fields.crtc, c.crtc, sizeof fields.crtc);
    fields.memory_kb = 64;
    return make_snapshot(fields);
}
