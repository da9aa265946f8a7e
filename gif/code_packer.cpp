#include "gif/code_packer.h"

#include "gif/gif_output.h"

using code_packer_internal::bit_count;
using code_packer_internal::block;

uint8_t code_packer_internal::block[256];
unsigned code_packer_internal::bit_count = 0;

void pack_reset() {
    bit_count = 0;
    block[0] = 0;
}

int code_packer_internal::pack_code_at_block_end(uint16_t code, int width) {
    unsigned value = code;
    int n = width;
    while (n > 0) {
        // 255 full bytes and a further bit to place: the block goes out.
        if (bit_count >= 255 * 8) {
            if (put_byte(255) != 0 || put_bytes(block, 255) != 0) return 2;
            pack_reset();
        }
        const unsigned used = bit_count & 7, index = bit_count >> 3;
        const unsigned room = 8 - used;
        const unsigned take = static_cast<unsigned>(n) < room ? static_cast<unsigned>(n) : room;
        block[index] = static_cast<uint8_t>(block[index] | (value & ((1u << take) - 1)) << used);
        value >>= take;
        n -= static_cast<int>(take);
        bit_count += take;
        // A byte filled up: the next one is cleared for the bits to come
        // (byte 255, after a full block, is never written).
        if ((bit_count & 7) == 0) block[bit_count >> 3] = 0;
    }
    return 0;
}

int pack_flush() {
    const unsigned count = (bit_count + 7) / 8;
    if (count > 0) {
        if (put_byte(static_cast<int>(count)) != 0 || put_bytes(block, count) != 0) return 2;
        pack_reset();
    }
    return 0;
}
