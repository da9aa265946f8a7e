#include "thumbnail/area_scaler.h"

#include <algorithm>

#include "thumbnail/srgb.h"

AreaScaler::AreaScaler(uint16_t width, uint16_t height, uint16_t out_width, uint16_t out_height)
    : width_(width),
      height_(height),
      out_width_(out_width),
      out_height_(out_height),
      row_edge_(height),
      row_sums_(3u * out_width),
      column_sums_(3u * out_width),
      out_row_(3u * out_width) {}

// Across: picture pixel x covers parts [x * out_width, (x + 1) * out_width)
// and thumbnail pixel i parts [i * width, (i + 1) * width); as out_width is
// at most width, a pixel falls into one thumbnail pixel or two. The sums of
// a thumbnail pixel weigh width parts in all, at most 65535 * 65535.
void AreaScaler::sum_row(const uint8_t* indices, const LinearRgb* colours) {
    std::fill(row_sums_.begin(), row_sums_.end(), 0u);
    uint32_t* sum = row_sums_.data();
    uint32_t position = 0, edge = width_;  // below 2^32: width * out_width parts at most
    for (uint32_t x = 0; x < width_; ++x) {
        const LinearRgb& c = colours[indices[x]];
        const uint32_t end = position + out_width_;
        const uint32_t here = std::min(end, edge) - position;
        sum[0] += here * c.red;
        sum[1] += here * c.green;
        sum[2] += here * c.blue;
        if (end >= edge) {
            const uint32_t next = end - edge;
            sum += 3;
            edge += width_;
            if (next != 0) {
                sum[0] += next * c.red;
                sum[1] += next * c.green;
                sum[2] += next * c.blue;
            }
        }
        position = end;
    }
}

void AreaScaler::accumulate(uint64_t weight) {
    if (weight == 0) return;
    for (std::size_t i = 0; i < column_sums_.size(); ++i) column_sums_[i] += weight * row_sums_[i];
}

// A thumbnail pixel's sums weigh width * height parts in all.
void AreaScaler::finish_row() {
    const uint64_t parts = uint64_t{width_} * height_;
    for (std::size_t i = 0; i < column_sums_.size(); ++i) {
        out_row_[i] = linear_to_srgb(static_cast<uint16_t>(column_sums_[i] / parts));
        column_sums_[i] = 0;
    }
}

const uint8_t* AreaScaler::add_row(const uint8_t* indices, const LinearRgb* colours) {
    sum_row(indices, colours);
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
