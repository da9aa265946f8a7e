#include "thumbnail/area_scaler.h"

#include <algorithm>

#include "thumbnail/srgb.h"

AreaScaler::AreaScaler(uint16_t width, uint16_t height, uint16_t out_width, uint16_t out_height,
                       const LinearRgb* colours, unsigned count)
    : width_(width),
      height_(height),
      out_width_(out_width),
      out_height_(out_height),
      row_edge_(height),
      colours_(colours, colours + count),
      row_sums_(3u * out_width),
      column_sums_(3u * out_width),
      out_row_(3u * out_width) {
    for (const LinearRgb& c : colours_) {
        whole_.push_back(out_width * uint32_t{c.red});
        whole_.push_back(out_width * uint32_t{c.green});
        whole_.push_back(out_width * uint32_t{c.blue});
    }
}

// Across: picture pixel x covers parts [x * out_width, (x + 1) * out_width)
// and thumbnail pixel i parts [i * width, (i + 1) * width); as out_width is
// at most width, a pixel falls into one thumbnail pixel or two, and each
// thumbnail pixel's sums are complete at the pixel that reaches its edge
// (the last one's at the row's last pixel). The sums of a thumbnail pixel
// weigh width parts in all, at most 65535 * 65535.
void AreaScaler::sum_row(const uint8_t* indices) {
    const uint32_t* const whole = whole_.data();
    uint32_t* sum = row_sums_.data();
    uint32_t red = 0, green = 0, blue = 0;
    uint32_t position = 0, edge = width_;  // below 2^32: width * out_width parts at most
    for (uint32_t x = 0; x < width_; ++x) {
        const unsigned index = indices[x];
        const uint32_t end = position + out_width_;
        if (end < edge) {
            red += whole[3 * index];
            green += whole[3 * index + 1];
            blue += whole[3 * index + 2];
        } else {
            const LinearRgb& c = colours_[index];
            const uint32_t here = edge - position, next = end - edge;
            sum[0] = red + here * c.red;
            sum[1] = green + here * c.green;
            sum[2] = blue + here * c.blue;
            sum += 3;
            red = next * c.red;
            green = next * c.green;
            blue = next * c.blue;
            edge += width_;
        }
        position = end;
    }
}

void AreaScaler::accumulate(uint64_t weight) {
    if (weight == 0) return;
    for (std::size_t i = 0; i < column_sums_.size(); ++i) column_sums_[i] += weight * row_sums_[i];
}

// A thumbnail pixel's sums weigh width * height parts in all, at most 2^32;
// its light is their quotient, rounded down. Divided as doubles, which is
// several times faster than a 64-bit integer division and as exact here:
// both numbers are whole and below 2^53, so the quotient comes rounded to
// the nearest double, an error below 2^-36 for a quotient below 2^16, while
// a quotient that is not whole lies at least 1 / parts >= 2^-32 from the
// next whole number; a whole quotient comes out exactly.
void AreaScaler::finish_row() {
    const double parts = static_cast<double>(uint64_t{width_} * height_);
    for (std::size_t i = 0; i < column_sums_.size(); ++i) {
        const double light = static_cast<double>(column_sums_[i]) / parts;
        out_row_[i] = linear_to_srgb(static_cast<uint16_t>(light));
        column_sums_[i] = 0;
    }
}

const uint8_t* AreaScaler::add_row(const uint8_t* indices) {
    sum_row(indices);
    return add_sums();
}

const uint8_t* AreaScaler::add_row_again() {
    return add_sums();
}

const uint8_t* AreaScaler::add_sums() {
    // Down as across: this row covers parts [position, end), the thumbnail
    // row under way ends at row_edge_.
    const uint64_t end = row_position_ + out_height_;
    const uint64_t edge = row_edge_;
    row_position_ = end;
    if (end < edge) {
        accumulate(out_height_);
        return nullptr;
    }
    accumulate(edge - (end - out_height_));
    finish_row();
    row_edge_ += height_;
    accumulate(end - edge);
    return out_row_.data();
}
