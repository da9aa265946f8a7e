// Packs variable-width LZW codes least significant bit first into GIF data
// sub-blocks of at most 255 bytes, written through put_byte and put_bytes
// (gif_output.h). Every sub-block but the last holds 255 bytes; the last
// holds 1 to 255, and the bits of its last byte above the last code are 0.
#pragma once

#include <cstdint>

class CodePacker {
  public:
    CodePacker() { block_[0] = 0; }

    // Appends code at width bits (0 to 12). A full block of 255 bytes is
    // written only when a further bit needs room. Returns 0, or 2 when that
    // write failed. The common case runs in line in the compressor's loop.
    int pack_code(uint16_t code, unsigned width) {
        const unsigned used = bit_count_;
        const unsigned index = used >> 3;
        if (index > 252) return pack_code_at_block_end(code, width);
        // The code's at most 12 bits end within the next two bytes, inside
        // bytes 0 to 254 of the block, so no block can be due: place them
        // at once. The two bytes after the current one get their whole
        // value.
        const unsigned bits = block_[index] | (code & ((1u << width) - 1)) << (used & 7);
        block_[index] = static_cast<uint8_t>(bits);
        block_[index + 1] = static_cast<uint8_t>(bits >> 8);
        block_[index + 2] = static_cast<uint8_t>(bits >> 16);
        bit_count_ = used + width;
        return 0;
    }

    // Writes the last, partly filled sub-block, if any. Returns 0 or 2.
    int pack_flush();

  private:
    // pack_code near the end of the block: in pieces up to byte
    // boundaries, writing the full block when a further bit needs room.
    int pack_code_at_block_end(uint16_t code, unsigned width);

    // Bytes 0 to 254 hold the sub-block being filled; byte 255 only ever
    // takes the cleared byte after a full block and is never written. The
    // bits are used from bit 0 of byte 0 upwards; the byte that holds the
    // next free bit is clear above the bits used.
    uint8_t block_[256];
    unsigned bit_count_ = 0;  // bits used in the block, 0 to 255 * 8
};
