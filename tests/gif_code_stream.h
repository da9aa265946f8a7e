// A strict reading of a GIF LZW code stream, as a decoder reads it, shared
// by the tests and the fuzz targets: the clear code first, the width growing
// once the next free code reaches 2^width (up to 12 bits), the end code read
// whole at its width, and nothing after it but zero bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CodeStream {
    std::string error;              // empty when the stream is sound
    std::vector<uint8_t> pixels;    // the pixels read, also up to an error
    bool end_code_widened = false;  // the last data code's entry widened the end code
    bool ends_at_byte_top = false;  // the end code's last bit is bit 7 of the last byte
};

// Reads data, the bytes of the sub-blocks without their count bytes, with LZW
// minimum code size cs. More than max_pixels pixels is an error.
CodeStream read_code_stream(const std::vector<uint8_t>& data, int cs, uint64_t max_pixels);
