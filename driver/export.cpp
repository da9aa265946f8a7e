#include "driver/export.h"

#include <iostream>

#include "gif/gif_writer.h"
#include "snapshot/geometry.h"
#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"

namespace {

// The screen's pens a row at a time, for the encoder (a row source of
// gif/pixel_source.h): the whole picture, so that element x of a row is the
// pen fetch_pixel gives for (x, y).
const uint8_t* screen_row(void*, uint16_t y, uint16_t&) {
    return fetch_row(y);
}

// Writes the image part of the open GIF file, the whole picture, handing the
// encoder its rows as fetch_row gives them. Returns 0, or 1 after printing
// its message.
int write_image_data() {
    int code = gif_write_image(0, 0, -1, -1, RowSource{screen_row, nullptr});
    if (code == 0) return 0;
    std::cerr << "ERROR: "
              << (code == 3 ? "Out of memory while converting to GIF" : "Writing to GIF file")
              << '\n';
    return 1;
}

}  // namespace

int write_gif(const ScreenImage& image, const char* name) {
    const ScreenGeometry& g = screen_geometry();
    unsigned scr_base = ((crtc_regs()[12] >> 4) & 3) * 0x4000u;

    // Only the screen base and offset are printed in hexadecimal; the stream
    // goes back to decimal right after them.
    std::cout << "Screen information:\n";
    std::cout << "scr_mode " << int{g.scr_mode} << ", scr_base=" << std::hex << scr_base
              << ", scr_offset=" << g.scr_offset << ", overscan=" << (g.overscan ? "yes" : "no")
              << std::endl;
    std::cout << "pixel_p_byte=" << std::dec << g.pixel_p_byte << ", horiz.chars=" << g.horiz_chars
              << ", vert.chars=" << g.vert_chars << ", raster_p_char=" << g.raster_p_char
              << std::endl;
    std::cout << "width=" << image.width << " (" << image.width / g.hfactor << "*" << g.hfactor
              << "), height=" << image.height << " (" << image.height / g.vfactor << "*"
              << g.vfactor << "), numcolours=" << image.numcolours << '\n';

    int begun = gif_begin(name, image.width, image.height, image.numcolours, image.colour_bits);
    if (begun != 0) {
        std::cerr << "ERROR: "
                  << (begun == 1   ? "Cannot create GIF file"
                      : begun == 2 ? "Writing to GIF file"
                                   : "Out of memory for GIF colour table")
                  << '\n';
        return 1;
    }

    for (int pen = 0; pen < image.numcolours; ++pen) {
        const RgbEntry& colour = image.palette->entry[image.inks[pen]];
        gif_set_colour(static_cast<int16_t>(pen), colour.red, colour.green, colour.blue);
    }

    int result = write_image_data();
    if (gif_end() != 0) {
        std::cerr << "ERROR: Writing to GIF file\n";
        result = 1;
    }
    return result;
}
