#include "gif/gif_writer.h"

#include <cstdlib>

#include "gif/gif_output.h"
#include "gif/lzw.h"

namespace {

uint16_t screen_width = 0;
uint16_t screen_height = 0;
uint16_t table_size = 0;  // T: 0 or a power of two
int16_t colour_resolution = 0;
uint8_t* colour_table = nullptr;  // 3 * T bytes

void free_colour_table() {
    std::free(colour_table);
    colour_table = nullptr;
}

int begin_failed(int code) {
    output_close();
    free_colour_table();
    return code;
}

}  // namespace

int gif_begin(const char* name, uint16_t width, uint16_t height, int16_t colours,
              int16_t resolution) {
    int bits = count_bits(static_cast<uint16_t>(colours));
    table_size = colours != 0 ? static_cast<uint16_t>(1u << bits) : 0;
    colour_resolution = resolution;
    screen_height = height;
    screen_width = width;

    if (!output_open(name)) return 1;

    static const uint8_t signature[6] = {'G', 'I', 'F', '8', '7', 'a'};
    if (put_bytes(signature, sizeof signature) != 0) return begin_failed(2);

    int has_table = table_size != 0 ? 1 : 0;
    int size_field = has_table ? (count_bits(table_size) - 1) & 7 : 0;
    int flags = (has_table << 7) | (((resolution - 1) & 7) << 4) | (0 << 3) | size_field;
    if (put_word(width) != 0 || put_word(height) != 0 || put_byte(flags) != 0 || put_byte(0) != 0 ||
        put_byte(0) != 0) {
        return begin_failed(2);
    }

    free_colour_table();
    if (table_size != 0) {
        colour_table = static_cast<uint8_t*>(std::calloc(3u * table_size, 1));
        if (colour_table == nullptr) return begin_failed(3);
    }
    return 0;
}

void gif_set_colour(int16_t index, int16_t red, int16_t green, int16_t blue) {
    if (colour_table == nullptr || index < 0 || index >= table_size) return;
    const int32_t max = (int32_t{1} << colour_resolution) - 1;
    const int16_t components[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        int32_t scaled = max != 0 ? int32_t{components[i]} * 255 / max : 0;
        colour_table[3 * index + i] = static_cast<uint8_t>(scaled);
    }
}

namespace {

// The rectangle that gif_write_image's arguments stand for.
ImageRect image_rect(int16_t left, int16_t top, int16_t width, int16_t height) {
    ImageRect rect;
    rect.width = static_cast<uint16_t>(width);
    rect.height = static_cast<uint16_t>(height);
    if (width < 0) {
        rect.width = screen_width;
        left = 0;
    }
    if (height < 0) {
        rect.height = screen_height;
        top = 0;
    }
    rect.left = static_cast<uint16_t>(left < 0 ? 0 : left);
    rect.top = static_cast<uint16_t>(top < 0 ? 0 : top);
    return rect;
}

// The colour table, the image descriptor, the LZW code size, the
// compressed data and the block terminator. Returns 0, 2 or 3.
int write_image(const ImageRect& rect, RowSource rows) {
    if (table_size != 0 && put_bytes(colour_table, 3u * table_size) != 0) return 2;
    if (put_byte(0x2C) != 0 || put_word(rect.left) != 0 || put_word(rect.top) != 0 ||
        put_word(rect.width) != 0 || put_word(rect.height) != 0 || put_byte(0) != 0) {
        return 2;
    }
    int cs = count_bits(table_size);
    if (cs == 1) cs = 2;  // GIF's smallest LZW code size
    if (put_byte(cs) != 0) return 2;
    int result = lzw_compress(cs, rect, rows);
    if (result != 0) return result;
    return put_byte(0) != 0 ? 2 : 0;
}

// A pixel callback as a row source: each row filled by calling it once per
// pixel, up to a -1, which ends the image.
struct PixelRows {
    PixelCallback pixel;
    uint16_t left;
    uint8_t* pens;  // the rectangle's width
};

const uint8_t* pixel_row(void* context, uint16_t y, uint16_t& count) {
    const PixelRows& rows = *static_cast<const PixelRows*>(context);
    for (uint16_t i = 0; i < count; ++i) {
        const int value = rows.pixel(static_cast<uint16_t>(rows.left + i), y);
        if (value == -1) {
            count = i;
            break;
        }
        rows.pens[i] = static_cast<uint8_t>(value);
    }
    return rows.pens;
}

}  // namespace

int gif_write_image(int16_t left, int16_t top, int16_t width, int16_t height, RowSource rows) {
    return write_image(image_rect(left, top, width, height), rows);
}

int gif_write_image(int16_t left, int16_t top, int16_t width, int16_t height, PixelCallback pixel) {
    const ImageRect rect = image_rect(left, top, width, height);
    // One byte more, so that a width of 0 asks for a block too.
    PixelRows rows{pixel, rect.left, static_cast<uint8_t*>(std::malloc(rect.width + 1u))};
    if (rows.pens == nullptr) return 3;
    const int result = write_image(rect, RowSource{pixel_row, &rows});
    std::free(rows.pens);
    return result;
}

int gif_end() {
    bool ok = put_byte(0x3B) == 0;
    // The stream is buffered: a full disk may only show at the flush or the
    // close, and must not pass for success.
    ok = output_close() && ok;
    free_colour_table();
    return ok ? 0 : 2;
}

int count_bits(uint16_t n) {
    if (n == 0) return 0;
    int bits = 1;
    for (unsigned m = static_cast<unsigned>(n - 1) >> 1; m != 0; m >>= 1) ++bits;
    return bits;
}
