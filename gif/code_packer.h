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
// the cleared byte after a full block and is never written. The bits are
// used from bit 0 of byte 0 upwards; the byte that holds the next free bit
// is clear above the bits used.
extern uint8_t block[256];
extern unsigned bit_count;  // bits used in the block, 0 to 255 * 8

// pack_code near the end of the block: in pieces up to byte boundaries,
// writing the full block when a further bit needs room.
int pack_code_at_block_end(uint16_t code, int width);

}  // namespace code_packer_internal

inline int pack_code(uint16_t code, int width) {
    namespace in = code_packer_internal;
    const unsigned used = in::bit_count;
    const unsigned index = used >> 3;
    if (index > 252 || width <= 0) return in::pack_code_at_block_end(code, width);
    // The code's at most 12 bits end within the next two bytes, inside
    // bytes 0 to 254 of the block, so no block can be due: place them at
    // once. The two bytes after the current one get their whole value.
    const unsigned bits = in::block[index] | (static_cast<unsigned>(code) & ((1u << width) - 1))
                                                 << (used & 7);
    in::block[index] = static_cast<uint8_t>(bits);
    in::block[index + 1] = static_cast<uint8_t>(bits >> 8);
    in::block[index + 2] = static_cast<uint8_t>(bits >> 16);
    in::bit_count = used + static_cast<unsigned>(width);
    return 0;
}
