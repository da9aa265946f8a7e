#include "thumbnailer/png_writer.h"

#include <spng.h>

PngWriter::~PngWriter() {
    spng_ctx_free(context_);
}

bool PngWriter::fail(int code) {
    error_ = spng_strerror(code);
    return false;
}

bool PngWriter::begin(std::FILE* file, uint16_t width, uint16_t height) {
    context_ = spng_ctx_new(SPNG_CTX_ENCODER);
    if (context_ == nullptr) {
        error_ = "out of memory";
        return false;
    }
    spng_ihdr header{};
    header.width = width;
    header.height = height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    int code = spng_set_png_file(context_, file);
    if (code == 0) code = spng_set_ihdr(context_, &header);
    // No row filters: a screen's few colours in runs compress better as
    // they are, and trying each filter on each row was most of the time.
    if (code == 0) code = spng_set_option(context_, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    // The image's rows come one at a time (progressive), and the file's end
    // is written after the last (finalize).
    if (code == 0) {
        code = spng_encode_image(context_, nullptr, 0, SPNG_FMT_PNG,
                                 SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    }
    if (code != 0) return fail(code);
    row_bytes_ = 3u * width;
    rows_left_ = height;
    return true;
}

bool PngWriter::write_row(const uint8_t* rgb) {
    if (error_ != nullptr) return false;
    if (rows_left_ == 0) {
        error_ = "more rows than the picture has";
        return false;
    }
    --rows_left_;
    const int code = spng_encode_row(context_, rgb, row_bytes_);
    // The last row answers that the image has ended, with the file's end
    // written.
    if (code == 0 || (code == SPNG_EOI && rows_left_ == 0)) return true;
    return fail(code);
}

bool PngWriter::finish() {
    if (error_ != nullptr) return false;
    if (context_ == nullptr || rows_left_ != 0) {
        error_ = "the picture is not complete";
        return false;
    }
    return true;
}
