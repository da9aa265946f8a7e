// Packs variable-width LZW codes least significant bit first into GIF data
// sub-blocks of at most 255 bytes, written through put_byte and put_bytes.
#pragma once

#include <cstdint>

// Empties the packer: no bytes held, the current byte clear.
void pack_reset();

// Appends code at width bits (1 to 12). A full block of 255 bytes is written
// only when a further bit needs room. Returns 0, or 2 when that write failed.
int pack_code(uint16_t code, int width);

// Writes the last, partly filled sub-block, if any; returns 0 or 2.
int pack_flush();
