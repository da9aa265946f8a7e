/*
 * Converts a snapshot file straight to GIF with giflib, as the benchmark's point of comparison.
 * read_screen loads the header and 32 KB of video RAM, and make_pen_table maps every byte value to
 * the pen at each pixel place. giflib_convert then derives the geometry from the header's CRTC
 * registers, walks the rows in the order the screen addresses them, and writes each decoded row
 * vfactor times.
 */
#include "giflib_converter.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "snapshot/palette.h"

namespace {

bool read_screen(const char* path, unsigned char* header, unsigned char* screen) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    bool ok = std::fread(header, 1, 256, f) == 256 && std::memcmp(header, "ZK - SNA", 8) == 0;
    int kb = header[107] | header[108] << 8;
    ok = ok && (kb == 64 || kb == 128);
    // R12 bits 4 and 5 pick the 16 KB page: R12 = 0x30 gives 49152, and the second block read is
    // then the one at 0, because of the wrap modulo 65536.
    long base = ((header[67 + 12] >> 4) & 3) * 16384L;
    ok = ok && std::fseek(f, 256 + base, SEEK_SET) == 0 && std::fread(screen, 1, 16384, f) == 16384;
    ok = ok && std::fseek(f, 256 + (base + 16384) % 65536, SEEK_SET) == 0 &&
         std::fread(screen + 16384, 1, 16384, f) == 16384;
    std::fclose(f);
    return ok;
}

// pens[b * 8 + p]: the pen of pixel place p of byte b in the mode.
void make_pen_table(int mode, unsigned char* pens) {
    for (int b = 0; b < 256; ++b) {
        for (int p = 0; p < 8; ++p) {
            int pen;
            if (mode == 0) {
                // Mode 0 holds two pixels per byte with their bits interleaved, and odd places
                // read the byte shifted one bit left. For b = 0x80, place 0 gives pen 1 and place
                // 1 gives pen 0.
                int c = p & 1 ? b << 1 : b;
                pen = ((c >> 7) & 1) | ((c >> 2) & 2) | ((c >> 3) & 4) | ((c << 2) & 8);
            } else if (mode == 1) {
                // Mode 1: place p takes bit 7 - p as pen bit 0 and bit 3 - p as pen bit 1, so 0x88
                // at place 0 is pen 3.
                pen = ((b >> (7 - (p & 3))) & 1) | (((b >> (3 - (p & 3))) & 1) << 1);
            } else {
                pen = (b >> (7 - p)) & 1;
            }
            pens[b * 8 + p] = static_cast<unsigned char>(pen);
        }
    }
}

}  // namespace

int giflib_convert(const char* sna_path, const char* gif_path, int hfactor, int vfactor) {
    static unsigned char header[256];
    static unsigned char screen[32768];
    if (!read_screen(sna_path, header, screen)) return 1;

    const unsigned char* crtc = header + 67;
    int mode = header[64] & 3;
    if (mode == 3) mode = 0;
    unsigned scr_offset = (crtc[12] & 3) * 512 + crtc[13] * 2;
    bool overscan = (crtc[12] & 0x0C) == 0x0C;
    unsigned horiz_chars = crtc[1] * 2, vert_chars = crtc[6] & 0x7F, raster = (crtc[9] & 0x1F) + 1;
    static const int PPB[3] = {2, 4, 8}, COLOURS[3] = {16, 4, 2};
    int ppb = PPB[mode];
    if (hfactor == 0) hfactor = mode == 0 ? 2 : 1;
    if (vfactor == 0) vfactor = mode == 2 ? 2 : 1;
    // For the standard screen in mode 1 this gives 4 * 80 * 1 = 320 wide and 25 * 8 * 1 = 200
    // high; mode 2 gives 640 x 400 with its default vfactor of 2.
    int width = static_cast<int>(ppb * horiz_chars * hfactor);
    int height = static_cast<int>(vert_chars * raster * vfactor);

    static unsigned char pens[256 * 8];
    make_pen_table(mode, pens);

    ColorMapObject* map = GifMakeMapObject(COLOURS[mode], nullptr);
    for (int pen = 0; pen < COLOURS[mode]; ++pen) {
        const RgbEntry& rgb = palette_colour().entry[header[47 + pen] & 0x1F];
        map->Colors[pen].Red = static_cast<GifByteType>(rgb.red * 255 / 63);
        map->Colors[pen].Green = static_cast<GifByteType>(rgb.green * 255 / 63);
        map->Colors[pen].Blue = static_cast<GifByteType>(rgb.blue * 255 / 63);
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(gif_path, false, &error);
    if (gif == nullptr) {
        GifFreeMapObject(map);
        return 1;
    }
    bool ok = EGifPutScreenDesc(gif, width, height, 6, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;

    unsigned char* line = static_cast<unsigned char*>(std::malloc(width > 0 ? width : 1));
    for (unsigned ys = 0; ok && ys < vert_chars * raster; ++ys) {
        // Character row ys / raster starts horiz_chars bytes after the previous one, and each
        // raster line inside it lies 2048 bytes further on. With raster 8, 80 bytes a row and no
        // offset, ys = 9 starts at 2048 + 80 = 2128.
        unsigned a = (ys / raster * horiz_chars + scr_offset) & 0xFFFF;
        unsigned start = (ys % raster) * 2048 + a % 2048;
        if (overscan) start += (a / 2048) * 16384;
        unsigned mask = overscan ? 0x7FFF : 0x3FFF;
        unsigned char* out = line;
        for (unsigned column = 0; column < horiz_chars; ++column) {
            const unsigned char* byte_pens = pens + screen[(start + column) & mask] * 8;
            for (int p = 0; p < ppb; ++p)
                for (int h = 0; h < hfactor; ++h) *out++ = byte_pens[p];
        }
        for (int v = 0; ok && v < vfactor; ++v) ok = EGifPutLine(gif, line, width) == GIF_OK;
    }
    std::free(line);
    // The file is closed even after a failed write, and a failed close also makes the result 1.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok ? 0 : 1;
}
