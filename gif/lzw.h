// The variable-length-code LZW compressor of GIF and its string table.
//
// Every code stands for a string of pixel values, held as a prefix code plus
// one suffix byte. The table lives on the heap only while an image is being
// compressed: 4096 suffix bytes, 4096 prefix codes and 9973 hash slots probed
// with a fixed step of 2039 (both prime, so every slot is visited).
//
// The compressor is a template over its pixel source, so that a pixel
// callable known at compile time runs inline in its loop; a plain function
// pointer (PixelCallback) is one instantiation of the same code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gif/code_packer.h"
#include "gif/pixel_source.h"

// Compresses the pixels of rect, pulled from pixel(x, y) in row order (the
// contract of pixel_source.h; a -1 ends the image early), with LZW minimum
// code size cs, writing the data sub-blocks through the code packer. Returns
// 0, 2 when a sub-block could not be written, or 3 when the tables could not
// be allocated (nothing written then).
template <class Pixel>
int lzw_compress(int cs, const ImageRect& rect, Pixel pixel);

// Empties the table and enters the first 2^cs + 2 codes.
void table_reset(int cs);
// Assigns the next free code to the string prefix + pixel and returns it,
// or -1 when the table already holds 4096 codes.
int table_add(int prefix, int pixel);
// The code of the string prefix + pixel, or -1 when the table has none. A
// prefix of -1 is a one-pixel string, its own code.
int table_find(int prefix, int pixel);

// The parts of the compressor that do not depend on the pixel source.
namespace lzw_internal {

constexpr unsigned MAX_CODES = 4096;
constexpr unsigned HASH_SLOTS = 9973;
constexpr unsigned HASH_STEP = 2039;

struct Tables {
    uint8_t* suffixes;
    int16_t* prefixes;
    int16_t* slots;
};

// Resets the packer, allocates the tables (into t), enters the first codes
// and writes the clear code. Returns 0, 2 or 3; after 2 or 3 no table is
// left allocated.
int start(int cs, Tables& t);
// Empties the full table again; returns the first free code.
unsigned restart(int cs);
// Writes prefix (unless -1) and the end code at the width in force, flushes
// the packer and frees the tables; only frees them after a failed write
// (result 2). next_code is the next free code. Returns the result.
int finish(int cs, int prefix, int width, unsigned next_code, int result);

inline unsigned hash_of(int prefix, int pixel) {
    // 16-bit unsigned arithmetic: a prefix of -1 counts as 0xFFFF.
    unsigned h = static_cast<uint16_t>(((pixel & 0xFF) << 8) ^ static_cast<uint16_t>(prefix));
    // Codes are below 4096 and this program's pixels below 16, so h is
    // nearly always below 9973 already: a test costs less than the modulo.
    return __builtin_expect(h >= HASH_SLOTS, 0) ? h % HASH_SLOTS : h;
}

inline unsigned next_slot(unsigned slot) {
    // slot is below HASH_SLOTS, so one subtraction takes the sum modulo.
    slot += HASH_STEP;
    return slot >= HASH_SLOTS ? slot - HASH_SLOTS : slot;
}

}  // namespace lzw_internal

template <class Pixel>
int lzw_compress(int cs, const ImageRect& rect, Pixel pixel) {
    namespace in = lzw_internal;
    in::Tables t;
    int result = in::start(cs, t);
    if (result != 0) return result;
    // Local copies of everything the loop touches, so that the compiler can
    // keep them in registers across the pixels.
    uint8_t* const suffixes = t.suffixes;
    int16_t* const prefixes = t.prefixes;
    int16_t* const slots = t.slots;
    const int clear_code = 1 << cs;
    int width = cs + 1;
    int limit = (1 << width) - 1;
    unsigned next_code = static_cast<unsigned>(clear_code) + 2;
    int prefix = -1;

    // One pixel: the string goes on, or its prefix is written and the
    // string prefix + pixel entered. False when the image ends here.
    auto step = [&](int value) {
        if (value == -1) return false;  // the source ended the image early
        const uint8_t suffix = static_cast<uint8_t>(value);
        // table_find (prefix, value), with prefix never -1 here. The slot
        // unsigned and the code widened once: no sign extension before
        // either is used as an index. The prefix is compared as stored.
        unsigned slot = in::hash_of(prefix, value);
        const int16_t key = static_cast<int16_t>(prefix);
        std::ptrdiff_t code = slots[slot];
        while (code != -1 && (prefixes[code] != key || suffixes[code] != suffix)) {
            slot = in::next_slot(slot);
            code = slots[slot];
        }
        if (code != -1) {
            prefix = static_cast<int>(code);
            return true;
        }
        result = pack_code(static_cast<uint16_t>(prefix), width);
        if (next_code >= in::MAX_CODES) {
            // A full table: the clear code goes out at the 12 bits in force.
            if (result == 0) result = pack_code(static_cast<uint16_t>(clear_code), width);
            next_code = in::restart(cs);
            width = cs + 1;
        } else {
            // table_add (prefix, value): its probe from the same hash stops
            // at the empty slot the search has just reached.
            const unsigned added = next_code++;
            slots[slot] = static_cast<int16_t>(added);
            suffixes[added] = suffix;
            prefixes[added] = static_cast<int16_t>(prefix);
            if (static_cast<int>(added) > limit) ++width;
        }
        limit = (1 << width) - 1;
        prefix = value;
        return result == 0;
    };

    // The rectangle row by row. The image's first pixel, a string of one
    // pixel and so its own code, is taken before the loop.
    // The rectangle in locals: the table stores could alias its fields.
    const uint16_t left = rect.left, top = rect.top, columns = rect.width, rows = rect.height;
    auto walk = [&] {
        if (columns == 0 || rows == 0) return;
        const int first = pixel(left, top);
        if (first == -1) return;
        prefix = first & 0xFF;
        uint16_t from = 1;
        for (uint16_t row = 0; row < rows; ++row) {
            const uint16_t y = static_cast<uint16_t>(top + row);
            for (uint16_t column = from; column < columns; ++column)
                if (!step(pixel(static_cast<uint16_t>(left + column), y))) return;
            from = 0;
        }
    };
    walk();
    return in::finish(cs, prefix, width, next_code, result);
}
