#include "gif/code_packer.h"

#include "gif/gif_writer.h"

namespace {

// Bytes 0 to 254 hold the sub-block being filled; byte 255 only ever takes
// the cleared byte after a full block and is never written.
uint8_t block[256];
uint16_t byte_index = 0;
uint16_t free_bits = 8;  // 8: the current byte is empty, 0: full

}  // namespace

void pack_reset() {
    byte_index = 0;
    block[0] = 0;
    free_bits = 8;
}

int pack_code(uint16_t code, int width) {
    if (byte_index <= 252 && width > 0) {
        // The code's at most 12 bits end within the next two bytes, inside
        // bytes 0 to 254 of the block, so no block can be due: place them
        // at once. The bytes after the current one get their whole value,
        // which is what clearing them and putting the bits in would give.
        unsigned used = 8u - free_bits;
        unsigned bits = block[byte_index] | (static_cast<unsigned>(code) & ((1u << width) - 1))
                                                << used;
        block[byte_index] = static_cast<uint8_t>(bits);
        block[byte_index + 1] = static_cast<uint8_t>(bits >> 8);
        block[byte_index + 2] = static_cast<uint8_t>(bits >> 16);
        // A code that fills its last byte exactly stays on it, with no bit free.
        unsigned end = used + static_cast<unsigned>(width) - 1;
        byte_index = static_cast<uint16_t>(byte_index + end / 8);
        free_bits = static_cast<uint16_t>(7 - end % 8);
        return 0;
    }
    unsigned value = code;
    int n = width;
    while (n > 0) {
        if ((byte_index == 254 && free_bits == 0) || byte_index > 254) {
            if (put_byte(255) != 0 || put_bytes(block, 255) != 0) return 2;
            pack_reset();
        }
        int used = 8 - free_bits;
        if (n <= free_bits) {
            block[byte_index] =
                static_cast<uint8_t>(block[byte_index] | ((value & ((1u << n) - 1)) << used));
            free_bits = static_cast<uint16_t>(free_bits - n);
            n = 0;
        } else {
            block[byte_index] = static_cast<uint8_t>(block[byte_index] |
                                                     ((value & ((1u << free_bits) - 1)) << used));
            value >>= free_bits;
            n -= free_bits;
            block[++byte_index] = 0;
            free_bits = 8;
        }
    }
    return 0;
}

int pack_flush() {
    int count = byte_index + (free_bits < 8 ? 1 : 0);
    if (count > 0) {
        if (put_byte(count) != 0 || put_bytes(block, static_cast<std::size_t>(count)) != 0)
            return 2;
        pack_reset();
    }
    return 0;
}
