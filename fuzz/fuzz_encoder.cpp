// The GIF encoder alone: a small logical screen, 1 to 256 colours of a
// resolution of 1 to 8 bits, any components, pixels within the colour count
// and an image rectangle that may be negative (the whole screen) or lie
// partly off the screen. The file must hold exactly those colours and pixels,
// read strictly and by giflib, and a row source of the same pixels must
// write the same file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gif/gif_writer.h"
#include "gif_check.h"

namespace {

// The input, read from the front; zeros once it is used up.
class Reader {
  public:
    Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
    std::vector<uint8_t> rest() {
        std::vector<uint8_t> bytes(data_ + position_, data_ + size_);
        position_ = size_;
        return bytes;
    }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

int colours = 1;
std::vector<uint8_t> pixel_bytes;

// A pixel of the whole coordinate plane, so that a rectangle partly off the
// screen still has one: the input's bytes laid out row after row, repeated.
int plane_pixel(uint16_t x, uint16_t y) {
    if (pixel_bytes.empty()) return 0;
    const std::size_t i = (std::size_t{y} * 131 + x) % pixel_bytes.size();
    return pixel_bytes[i] % colours;
}

// plane_pixel as a row source, the way the program's own pixels reach the
// compressor: the rectangle's row, from its left column.
struct PlaneRows {
    uint16_t left;
    std::vector<uint8_t> pens;
    static const uint8_t* row(void* context, uint16_t y, uint16_t& count) {
        PlaneRows& rows = *static_cast<PlaneRows*>(context);
        rows.pens.resize(count);
        for (unsigned i = 0; i < count; ++i)
            rows.pens[i] =
                static_cast<uint8_t>(plane_pixel(static_cast<uint16_t>(rows.left + i), y));
        return rows.pens.data();
    }
};

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A rectangle value: mostly small, sometimes negative (whole screen or 0).
int16_t rectangle_value(Reader& in, bool size) {
    const uint8_t kind = in.byte();
    const int16_t value = static_cast<int16_t>(in.word());
    if (kind < 64) return static_cast<int16_t>(value % 200);  // also negative
    if (kind < 128 || size) return static_cast<int16_t>((value & 0x7FFF) % 150);
    return value;  // a position anywhere, far off the screen too
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const uint16_t screen_width = static_cast<uint16_t>(in.byte() % 130);
    const uint16_t screen_height = static_cast<uint16_t>(in.byte() % 130);
    colours = in.byte() + 1;  // 1 to 256
    const int resolution = in.byte() % 8 + 1;
    int16_t left = rectangle_value(in, false);
    int16_t top = rectangle_value(in, false);
    int16_t width = rectangle_value(in, true);
    int16_t height = rectangle_value(in, true);

    const int max = (1 << resolution) - 1;
    std::vector<int16_t> components(3 * static_cast<std::size_t>(colours));
    for (int16_t& c : components) c = static_cast<int16_t>(in.byte() % (max + 1));
    pixel_bytes = in.rest();

    const std::string path = fuzz_temp_path("ENCODER.GIF");
    if (gif_begin(path.c_str(), screen_width, screen_height, static_cast<int16_t>(colours),
                  static_cast<int16_t>(resolution)) != 0)
        fuzz_fail("gif_begin failed");
    for (int i = 0; i < colours; ++i) {
        gif_set_colour(static_cast<int16_t>(i), components[3 * i], components[3 * i + 1],
                       components[3 * i + 2]);
    }
    if (gif_write_image(left, top, width, height, plane_pixel) != 0)
        fuzz_fail("gif_write_image failed");
    // A colour set after the image must not reach the file.
    gif_set_colour(0, static_cast<int16_t>(max), static_cast<int16_t>(max),
                   static_cast<int16_t>(max));
    if (gif_end() != 0) fuzz_fail("gif_end failed");

    ExpectedGif e;
    e.screen_width = screen_width;
    e.screen_height = screen_height;
    e.resolution = resolution;
    int bits = 1;
    while ((1 << bits) < colours) ++bits;
    e.colour_table.assign(3u << bits, 0);
    for (std::size_t i = 0; i < components.size(); ++i) {
        e.colour_table[i] = static_cast<uint8_t>(components[i] * 255 / max);
    }
    if (width < 0) {
        width = static_cast<int16_t>(screen_width);
        left = 0;
    }
    if (height < 0) {
        height = static_cast<int16_t>(screen_height);
        top = 0;
    }
    e.left = static_cast<uint16_t>(left < 0 ? 0 : left);
    e.top = static_cast<uint16_t>(top < 0 ? 0 : top);
    e.width = static_cast<uint16_t>(width);
    e.height = static_cast<uint16_t>(height);
    e.code_size = bits < 2 ? 2 : bits;
    e.pixel = plane_pixel;
    const std::string problem = check_gif(path, e);
    if (!problem.empty()) fuzz_fail(problem);

    // The same image from a row source: the same bytes.
    const std::string by_rows = fuzz_temp_path("ENCODER_ROWS.GIF");
    if (gif_begin(by_rows.c_str(), screen_width, screen_height, static_cast<int16_t>(colours),
                  static_cast<int16_t>(resolution)) != 0)
        fuzz_fail("gif_begin failed");
    for (int i = 0; i < colours; ++i) {
        gif_set_colour(static_cast<int16_t>(i), components[3 * i], components[3 * i + 1],
                       components[3 * i + 2]);
    }
    PlaneRows rows{e.left, {}};
    if (gif_write_image(left, top, width, height, RowSource{PlaneRows::row, &rows}) != 0)
        fuzz_fail("gif_write_image failed for the row source");
    if (gif_end() != 0) fuzz_fail("gif_end failed");
    if (file_bytes(by_rows) != file_bytes(path))
        fuzz_fail("the row source's file differs from the callback's");
    return 0;
}
