/*
 * Recomputes from raw snapshot bytes what the reader must report: the error text, the result, the
 * inks, the mode, the CRTC registers, the two 16 KB screen blocks and the geometry built from
 * them. model_of fills a Model in the reader's order and stops at the first fatal problem, leaving
 * result 1. model_pixel and compare_fetch read its buffer and layout, which are filled only when
 * result is 0.
 */
#include "snapshot_model.h"

namespace {

// Lowercase hex without leading zeros; the do loop gives "0" for 0, and 0x4000 becomes "4000".
std::string hex(unsigned value) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

// Coordinates are narrowed to 16 bits for fetch, and the message names the pixel that differs.
std::string compare_pixel(const Model& m, int (*fetch)(uint16_t, uint16_t), uint32_t x,
                          uint32_t y) {
    const int got = fetch(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    const int want = model_pixel(m, x, y);
    if (got == want) return "";
    return "fetch_pixel(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
           std::to_string(got) + ", not " + std::to_string(want);
}

}  // namespace

Model model_of(const RawSnapshot& s, int hfactor, int vfactor) {
    Model m;
    static const char signature[] = "ZK - SNA";
    // Each of the first eight bytes must match; a short file gives -1 at the first missing byte
    // and fails here.
    for (int i = 0; i < 8; ++i) {
        if (s.byte(i) != static_cast<unsigned char>(signature[i])) {
            m.err = "ERROR: Not a Snapshot file.\n";
            return m;
        }
    }
    const int version = s.byte(16);
    // Versions 0 and above 2 only warn: reading goes on, and later messages are appended to this
    // one.
    if (version == 0 || version > 2) {
        m.err =
            "Warning: Version " + std::to_string(version) + " may not be supported correctly!\n";
    }
    // The inks are the low 5 bits of bytes 47 to 63, and the mode is the low 2 bits of byte 64,
    // with 3 read as 0.
    for (int i = 0; i < 17; ++i) m.inks[i] = static_cast<uint8_t>(s.byte(47 + i) & 0x1F);
    m.mode = s.byte(64) & 3;
    if (m.mode == 3) m.mode = 0;
    for (int i = 0; i < 18; ++i) m.regs[i] = static_cast<uint8_t>(s.byte(67 + i));
    // The memory size in KB, little-endian at byte 107; bytes 0x80, 0x00 give 128.
    const unsigned size = static_cast<unsigned>(s.byte(108) * 256 + s.byte(107)) & 0xFFFF;
    if (size != 64 && size != 128) {
        m.err += "Snapshot size " + std::to_string(size) + "KB not supported.\n";
        return m;
    }
    for (int i = 0; i < 6; ++i) {
        // Version 2 and later take six 2-bit mode bytes from byte 111 on; earlier versions repeat
        // the screen mode.
        m.mode_bytes[i] = static_cast<uint8_t>(version >= 2 ? s.byte(111 + i) & 3 : m.mode);
    }
    // Bits 4 and 5 of register 12 pick a 16 KB page as the base, and the second block is the next
    // page, wrapping round; r12 = 0x30 gives base 49152 and second 0. Both blocks must lie in the
    // file after its 256-byte header.
    const std::size_t base = ((m.regs[12] >> 4) & 3) * 16384u;
    const std::size_t second = (base + 16384) % 65536;
    if (s.size < 256 + base + 16384 || s.size < 256 + second + 16384) {
        m.err += "ERROR reading snapshot file.\n";
        return m;
    }
    m.buffer.assign(s.data + 256 + base, s.data + 256 + base + 16384);
    m.buffer.insert(m.buffer.end(), s.data + 256 + second, s.data + 256 + second + 16384);
    m.result = 0;

    // Per mode: pixels per byte, colours and default factors; mode 0 doubles horizontally and mode
    // 2 vertically. A factor of 0 takes the default.
    static const int PIXELS[3] = {2, 4, 8}, COLOURS[3] = {16, 4, 2}, HDEFAULT[3] = {2, 1, 1},
                     VDEFAULT[3] = {1, 1, 2};
    m.ppb = PIXELS[m.mode];
    m.colours = COLOURS[m.mode];
    m.hfactor = hfactor != 0 ? hfactor : HDEFAULT[m.mode];
    m.vfactor = vfactor != 0 ? vfactor : VDEFAULT[m.mode];
    // Bits 0 and 1 of r12 times 512 plus r13 times 2; r12 = 0x31 and r13 = 0x10 give 512 + 32 =
    // 544.
    m.offset = (m.regs[12] & 3) * 512 + m.regs[13] * 2;
    m.overscan = (m.regs[12] & 0x0C) == 0x0C;
    m.horiz_chars = m.regs[1] * 2;
    m.vert_chars = m.regs[6] & 0x7F;
    m.raster_p_char = (m.regs[9] & 0x1F) + 1;
    // Width is pixels per byte × 2 × R1 × hfactor, so mode 1 with R1 = 40 gives 320. Height is R6
    // × (R9 + 1) × vfactor, so R6 = 25 and R9 = 7 give 200.
    m.width = static_cast<uint32_t>(m.ppb * m.horiz_chars * m.hfactor);
    m.height = static_cast<uint32_t>(m.vert_chars * m.raster_p_char * m.vfactor);
    // The layout gets the factors as passed, zeros included.
    m.layout = screen_layout(m.mode, m.regs, hfactor, vfactor);
    return m;
}

int model_pixel(const Model& m, uint32_t x, uint32_t y) {
    return model_pixel(m.layout, m.buffer.data(), x, y);
}

std::string model_report(const Model& m) {
    const unsigned base = ((m.regs[12] >> 4) & 3) * 0x4000u;
    return "Screen information:\nscr_mode " + std::to_string(m.mode) + ", scr_base=" + hex(base) +
           ", scr_offset=" + hex(static_cast<unsigned>(m.offset)) +
           ", overscan=" + (m.overscan ? "yes" : "no") + "\npixel_p_byte=" + std::to_string(m.ppb) +
           ", horiz.chars=" + std::to_string(m.horiz_chars) +
           ", vert.chars=" + std::to_string(m.vert_chars) +
           ", raster_p_char=" + std::to_string(m.raster_p_char) +
           "\nwidth=" + std::to_string(m.width) + " (" + std::to_string(m.width / m.hfactor) + "*" +
           std::to_string(m.hfactor) + "), height=" + std::to_string(m.height) + " (" +
           std::to_string(m.height / m.vfactor) + "*" + std::to_string(m.vfactor) +
           "), numcolours=" + std::to_string(m.colours) + "\n";
}

std::string compare_fetch(const Model& m, int (*fetch)(uint16_t x, uint16_t y), uint64_t limit) {
    if (uint64_t{m.width} * m.height <= limit) {
        for (uint32_t y = 0; y < m.height; ++y) {
            for (uint32_t x = 0; x < m.width; ++x) {
                std::string wrong = compare_pixel(m, fetch, x, y);
                if (!wrong.empty()) return wrong;
            }
        }
        return "";
    }
    // Above the limit, coordinates i × (w - 1) / 64 for i from 0 to 64 reach both edges; with
    // width 320, i = 64 gives 319.
    for (uint32_t i = 0; i <= 64; ++i) {
        for (uint32_t j = 0; j <= 64; ++j) {
            std::string wrong =
                compare_pixel(m, fetch, (m.width - 1) * i / 64, (m.height - 1) * j / 64);
            if (!wrong.empty()) return wrong;
        }
    }
    return "";
}
