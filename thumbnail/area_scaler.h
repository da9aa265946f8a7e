// Scales a picture of colour indices down to a thumbnail by area
// averaging, a row at a time: each thumbnail pixel is the mean of the
// picture's pixels it covers, a pixel covered in part counting with the
// part covered, and the mean is taken of light (srgb.h), not of levels.
// Only one row of sums per thumbnail row is held, whatever the picture's
// height.
#pragma once

#include <cstdint>
#include <vector>

// A colour as light: srgb_to_linear of its red, green and blue levels.
struct LinearRgb {
    uint16_t red = 0, green = 0, blue = 0;
};

class AreaScaler {
  public:
    // A width x height picture becomes an out_width x out_height thumbnail;
    // 1 <= out_width <= width and 1 <= out_height <= height. The picture's
    // colours are colours[0] to colours[count - 1], count at most 256.
    AreaScaler(uint16_t width, uint16_t height, uint16_t out_width, uint16_t out_height,
               const LinearRgb* colours, unsigned count);

    // Takes the picture's next row, from the top down: indices[x] is the
    // colour of pixel x, below count. Returns the thumbnail
    // row this row completes, out_width red, green, blue triples of sRGB
    // levels, valid until the next call; or null when it completes none.
    // A picture's row completes at most one thumbnail row, and its last row
    // the last one.
    const uint8_t* add_row(const uint8_t* indices);
    // The same for a row equal to the one before (a screen line repeated
    // by the vertical factor), whose sums across are not worked out again.
    const uint8_t* add_row_again();

  private:
    void sum_row(const uint8_t* indices);
    const uint8_t* add_sums();
    void accumulate(uint64_t weight);
    void finish_row();

    uint32_t width_, height_, out_width_, out_height_;
    // Positions are counted in parts of a pixel: a picture row is out_height
    // parts high and a thumbnail row height parts, so that every overlap is
    // a whole number; the same across.
    uint64_t row_position_ = 0, row_edge_;
    std::vector<LinearRgb> colours_;
    // The colours' light times out_width: a pixel's whole share of the sums
    // when it lies inside one thumbnail pixel.
    std::vector<uint32_t> whole_;
    std::vector<uint32_t> row_sums_;     // this picture row, across, per thumbnail pixel
    std::vector<uint64_t> column_sums_;  // the thumbnail row so far
    std::vector<uint8_t> out_row_;
};
