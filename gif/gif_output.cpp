#include "gif/gif_output.h"

#include <cstdio>

#include "platform/file_open.h"

namespace {

std::FILE* output = nullptr;

// Single bytes and 16-bit values go into this buffer without a system call
// each; the colour table and full sub-blocks go out in one write each.
constexpr std::size_t OUTPUT_BUFFER = 64 * 1024;

}  // namespace

bool output_open(const char* name) {
    output_close();  // a file left open by an earlier, unfinished run
    output = open_binary_output(name);
    if (output == nullptr) return false;
    std::setvbuf(output, nullptr, _IOFBF, OUTPUT_BUFFER);
    return true;
}

bool output_close() {
    if (output == nullptr) return true;
    bool ok = std::fflush(output) == 0;
    ok = std::fclose(output) == 0 && ok;
    output = nullptr;
    return ok;
}

int put_byte(int value) {
    if (output == nullptr) return 2;
    return std::putc(value & 0xFF, output) == EOF ? 2 : 0;
}

int put_word(uint16_t value) {
    if (put_byte(value & 0xFF) != 0) return 2;
    return put_byte(value >> 8);
}

int put_bytes(const uint8_t* bytes, std::size_t count) {
    if (output == nullptr) return 2;
    return std::fwrite(bytes, 1, count, output) < count ? 2 : 0;
}
