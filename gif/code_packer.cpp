#include "gif/code_packer.h"

#include "gif/gif_output.h"

int CodePacker::pack_code_at_block_end(uint16_t code, unsigned width) {
    unsigned value = code;
    unsigned n = width;
    while (n > 0) {
        // 255 full bytes and a further bit to place: the block goes out.
        if (bit_count_ >= 255 * 8) {
            if (put_byte(255) != 0 || put_bytes(block_, 255) != 0) return 2;
            bit_count_ = 0;
            block_[0] = 0;
        }
        const unsigned used = bit_count_ & 7, index = bit_count_ >> 3;
        const unsigned room = 8 - used;
        const unsigned take = n < room ? n : room;
        block_[index] = static_cast<uint8_t>(block_[index] | (value & ((1u << take) - 1)) << used);
        value >>= take;
        n -= take;
        bit_count_ += take;
        // A byte filled up: the next one is cleared for the bits to come
        // (byte 255, after a full block, is never written).
        if ((bit_count_ & 7) == 0) block_[bit_count_ >> 3] = 0;
    }
    return 0;
}

int CodePacker::pack_flush() {
    const unsigned count = (bit_count_ + 7) / 8;
    if (count > 0) {
        if (put_byte(static_cast<int>(count)) != 0 || put_bytes(block_, count) != 0) return 2;
        bit_count_ = 0;
        block_[0] = 0;
    }
    return 0;
}
