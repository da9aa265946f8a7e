#include "gif/code_packer.h"

#include "gif/gif_writer.h"

using code_packer_internal::block;
using code_packer_internal::byte_index;
using code_packer_internal::free_bits;

uint8_t code_packer_internal::block[256];
uint16_t code_packer_internal::byte_index = 0;
uint16_t code_packer_internal::free_bits = 8;

void pack_reset() {
    byte_index = 0;
    block[0] = 0;
    free_bits = 8;
}

int code_packer_internal::pack_code_at_block_end(uint16_t code, int width) {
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
