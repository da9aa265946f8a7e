// The floor of a conversion: only the string-table work of its LZW
// compression. The same table as the encoder's (9973 slots probed with a
// step of 2039, codes with a prefix code and a suffix byte, emptied after
// 4096 codes), the same hashes and the same searches and additions, in the
// same loop as the compressor's over a row of pens, but over pixels already
// in memory: no pixel fetch, no code written.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs the searches and additions of compressing pixels[0..count) with LZW
// minimum code size cs. Returns the number of codes the compressor would
// write for the pixels (so that the work cannot be optimised away).
std::size_t probe_floor(const uint8_t* pixels, std::size_t count, int cs);
