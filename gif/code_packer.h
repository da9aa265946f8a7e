// Packs variable-width LZW codes least significant bit first into GIF data
// sub-blocks of at most 255 bytes, written through put_byte and put_bytes.
#pragma once

#include <cstdint>

// Empties the packer: no bytes held, the current byte clear.
void pack_reset();

// Appends code at width bits (1 to 12). A full block of 255 bytes is written
// only when a further bit needs room. Returns 0, or 2 when that write failed.
// Defined below: the common case runs in line in the compressor.
inline int pack_code(uint16_t code, int width);

// Writes the last, partly filled sub-block, if any; returns 0 or 2.
int pack_flush();

namespace code_packer_internal {

// Bytes 0 to 254 hold the sub-block being filled; byte 255 only ever takes
// the cleared byte after a full block and is never written.
extern uint8_t block[256];
extern uint16_t byte_index;
extern uint16_t free_bits;  // 8: the current byte is empty, 0: full

// pack_code near the end of the block, bit by bit up to a byte boundary.
int pack_code_at_block_end(uint16_t code, int width);

}  // namespace code_packer_internal

inline int pack_code(uint16_t code, int width) {
    namespace in = code_packer_internal;
    const unsigned index = in::byte_index;
    if (index > 252 || width <= 0) return in::pack_code_at_block_end(code, width);
    // The code's at most 12 bits end within the next two bytes, inside
    // bytes 0 to 254 of the block, so no block can be due: place them at
    // once. The bytes after the current one get their whole value, which is
    // what clearing them and putting the bits in would give.
    const unsigned used = 8u - in::free_bits;
    const unsigned bits = in::block[index] | (static_cast<unsigned>(code) & ((1u << width) - 1))
                                                 << used;
    in::block[index] = static_cast<uint8_t>(bits);
    in::block[index + 1] = static_cast<uint8_t>(bits >> 8);
    in::block[index + 2] = static_cast<uint8_t>(bits >> 16);
    // A code that fills its last byte exactly stays on it, with no bit free.
    const unsigned end = used + static_cast<unsigned>(width) - 1;
    in::byte_index = static_cast<uint16_t>(index + end / 8);
    in::free_bits = static_cast<uint16_t>(7 - end % 8);
    return 0;
}
