// A PNG file written a row at a time: 8-bit red, green and blue, no alpha,
// rows handed over as they are made (libspng).
#pragma once

#include <cstdint>
#include <cstdio>

struct spng_ctx;

class PngWriter {
  public:
    PngWriter() = default;
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Starts a width x height picture on file, which is open for writing
    // and stays the caller's. Each call returns false after a failure, which
    // error() describes; the calls after it do nothing.
    bool begin(std::FILE* file, uint16_t width, uint16_t height);
    // The next row from the top: width red, green, blue triples.
    bool write_row(const uint8_t* rgb);
    // After the last row: true when the whole picture has gone to the file
    // (which may still hold it in its buffer).
    bool finish();
    const char* error() const { return error_; }

  private:
    bool fail(int code);

    spng_ctx* context_ = nullptr;
    std::size_t row_bytes_ = 0;
    uint16_t rows_left_ = 0;
    const char* error_ = nullptr;
};
