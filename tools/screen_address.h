// Where a screen pixel lives in the snapshot's RAM and which bits of its
// byte hold its pen: a plain transcription of the video hardware's address
// arithmetic, written apart from the program's pixel fetch on purpose. The
// fast-fetch test holds fetch_row and fetch_pixel against it, the snapshot
// fuzzer fetch_pixel; the sample maker and the benchmark place their
// pictures into RAM with it. Not part of the program.
#pragma once

#include <cstdint>

// The layout of a screen: raster line n of every character row lies in the
// n-th 2048-byte block of the 16 KB screen page; with overscan the screen
// runs on into the next page.
struct ScreenLayout {
    int mode = 0;                    // 0, 1 or 2
    int pixel_p_byte = 2;            // 2, 4 or 8
    int horiz_chars = 0;             // bytes per character row and raster line: R1 * 2
    int vert_chars = 0;              // R6 & 0x7F
    int raster_p_char = 1;           // (R9 & 0x1F) + 1
    int scr_offset = 0;              // (R12 & 3) * 512 + R13 * 2
    bool overscan = false;           // R12 bits 2 and 3 both set
    uint16_t base = 0;               // RAM address of the screen page: ((R12 >> 4) & 3) * 16384
    int hfactor = 1, vfactor = 1;    // output pixels per screen pixel, at least 1
    uint32_t width = 0, height = 0;  // output pixels
};

// The layout of a screen in mode (0 to 2) with the CRTC registers R0 to R17
// and the factors (0 for the mode's default: 2 x 1, 1 x 1, 1 x 2).
ScreenLayout screen_layout(int mode, const uint8_t* crtc, int hfactor, int vfactor);

// The offset from the screen page of the byte that holds screen pixel (xs,
// ys), in 16-bit arithmetic as the hardware counts: the column byte is added
// after the row start is taken modulo 2048, and with overscan a row start
// past the block adds a page. Not yet folded into the 32 KB held.
uint16_t screen_offset(const ScreenLayout& l, uint32_t xs, uint32_t ys);

// screen_offset folded as the converter reads the screen buffer: into the
// 16 KB page, or with overscan into the 32 KB of the page and the next one.
uint32_t buffer_offset(const ScreenLayout& l, uint32_t xs, uint32_t ys);

// The RAM address of that byte: the page after 0xC000 is 0x0000.
uint16_t ram_address(const ScreenLayout& l, uint32_t xs, uint32_t ys);

// The pen of pixel place p (0 the leftmost) of screen byte b in mode, and
// byte b with that pixel's pen replaced.
int pen_in_byte(int mode, unsigned b, unsigned p);
uint8_t with_pen(int mode, unsigned b, unsigned p, int pen);

// The pen of output pixel (x, y), read from the 32 KB screen buffer.
int model_pixel(const ScreenLayout& l, const uint8_t* buffer, uint32_t x, uint32_t y);
