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
#include <type_traits>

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
constexpr unsigned EMPTY = 0xFFFF;  // an empty slot (-1) read as 16 bits unsigned

struct Tables {
    const uint8_t* suffixes;
    const int16_t* prefixes;
    int16_t* slots;
};

// Resets the packer, allocates the tables (into t), enters the first codes
// and writes the clear code. Returns 0, 2 or 3; after 2 or 3 no table is
// left allocated.
int start(int cs, Tables& t);
// The string prefix + suffix is not in the table and slot is the empty slot
// its probe ended on: writes prefix and enters the string there, or, with
// the table full, writes the clear code and empties the table. Returns 0,
// or 2 when a sub-block could not be written.
inline int add_string(int16_t* slot, uint16_t prefix, uint8_t suffix);

// The tables and the code widths of the image being compressed.
extern uint8_t* suffix_bytes;
extern int16_t* prefix_codes;
extern int16_t* hash_slots;
extern uint16_t next_free_code;
extern int code_size;  // cs
extern int code_width;
extern int code_limit;  // 2^code_width - 1
// add_string with a full table: writes the clear code and empties the
// table unless result (of writing the prefix) is 2 already. Returns 0 or 2.
int table_full(int result);

inline int add_string(int16_t* slot, uint16_t prefix, uint8_t suffix) {
    int result = pack_code(prefix, code_width);
    if (__builtin_expect(next_free_code >= MAX_CODES, 0)) return table_full(result);
    // table_add (prefix, suffix): its probe from the same hash stops at the
    // empty slot the search has just reached.
    const int added = next_free_code++;
    *slot = static_cast<int16_t>(added);
    suffix_bytes[added] = suffix;
    prefix_codes[added] = static_cast<int16_t>(prefix);
    if (added > code_limit) {
        ++code_width;
        code_limit = (1 << code_width) - 1;
    }
    return result;
}
// Writes prefix (unless -1) and the end code, flushes the packer and frees
// the tables; only frees them after a failed write (result 2). Returns the
// result.
int finish(int prefix, int result);

// PEN_HASH.part[small][pen]: the pen's part of the hash, pen << 8, with the pen
// masked to 5 bits for small codes. A load in place of a copy, a shift and
// a mask in the pixel loop.
struct PenHash {
    uint16_t part[2][256];
};
constexpr PenHash make_pen_hash() {
    PenHash h{};
    for (unsigned pen = 0; pen < 256; ++pen) {
        h.part[0][pen] = static_cast<uint16_t>(pen << 8);
        h.part[1][pen] = static_cast<uint16_t>((pen & 31) << 8);
    }
    return h;
}
inline constexpr PenHash PEN_HASH = make_pen_hash();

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
    // The rectangle in locals: the table stores could alias its fields.
    const uint16_t left = rect.left, top = rect.top, columns = rect.width, rows = rect.height;
    if (columns == 0 || rows == 0) return in::finish(-1, 0);
    constexpr bool by_rows = is_row_source<Pixel>::value;
    const uint8_t* pens = nullptr;  // the current row of a row source
    int first;
    if constexpr (by_rows) {
        pens = pixel.row(top);
        first = pens[left];
    } else {
        first = pixel(left, top);
        if (first == -1) return in::finish(-1, 0);
    }
    // The current string's code: the first pixel, a string of one pixel, is
    // its own code. Kept 16 bits wide, as the table stores prefixes.
    uint16_t prefix = static_cast<uint16_t>(first & 0xFF);

    // One pixel. The loop keeps to what a pixel that continues the string
    // needs, with table pointers in locals; entering a string is
    // add_string's. False when the image ends at this pixel: a -1, or a
    // failed write.
    const uint8_t* const suffixes = t.suffixes;
    const int16_t* const prefixes = t.prefixes;
    int16_t* const slots = t.slots;
    auto step = [&](int value) {
        if (value == -1) return false;  // the source ends the image early
        // table_find (prefix, value). The code is widened once: no sign
        // extension before it indexes. The prefix is compared as stored.
        const uint8_t suffix = static_cast<uint8_t>(value);
        int16_t* slot = slots + in::hash_of(prefix, value);
        std::ptrdiff_t code = *slot;
        while (code != -1 &&
               (prefixes[code] != static_cast<int16_t>(prefix) || suffixes[code] != suffix)) {
            slot += in::HASH_STEP;
            if (slot >= slots + in::HASH_SLOTS) slot -= in::HASH_SLOTS;
            code = *slot;
        }
        if (__builtin_expect(code != -1, 1)) {
            prefix = static_cast<uint16_t>(code);  // the string goes on
            return true;
        }
        result = in::add_string(slot, prefix, suffix);
        prefix = static_cast<uint16_t>(value);
        return result == 0;
    };
    // The pixels of a row source from p to end, one stretch of a row: step
    // for a pixel that is known to be a byte. With small codes (cs up to 5:
    // pixels below 32, codes below 4096) the hash never reaches 9973 and
    // needs no test; the pixel is masked to 5 bits there, which keeps the
    // slot inside the table even for a source that breaks its contract.
    auto stretch = [&](auto small, const uint8_t* p, const uint8_t* end) {
        constexpr bool SMALL = decltype(small)::value;
        unsigned current = prefix;  // in a register of full width
        for (; p != end; ++p) {
            const unsigned pen = *p;
            unsigned h = in::PEN_HASH.part[SMALL][pen] ^ current;
            if (!SMALL && __builtin_expect(h >= in::HASH_SLOTS, 0)) h %= in::HASH_SLOTS;
            int16_t* slot = slots + h;
            unsigned code;  // read 16 bits wide: an empty slot is 0xFFFF
            for (;;) {
                code = static_cast<uint16_t>(*slot);
                if (code == in::EMPTY) break;
                if (__builtin_expect(
                        prefixes[code] == static_cast<int16_t>(current) && suffixes[code] == pen,
                        1))
                    break;
                slot += in::HASH_STEP;
                if (slot >= slots + in::HASH_SLOTS) slot -= in::HASH_SLOTS;
            }
            if (__builtin_expect(code != in::EMPTY, 1)) {
                current = code;  // the string goes on
                continue;
            }
            const unsigned value = SMALL ? pen & 31 : pen;
            result =
                in::add_string(slot, static_cast<uint16_t>(current), static_cast<uint8_t>(value));
            current = value;
            if (result != 0) return false;
        }
        prefix = static_cast<uint16_t>(current);
        return true;
    };
    auto stretch_of = [&](const uint8_t* p, const uint8_t* end) {
        return cs <= 5 ? stretch(std::true_type{}, p, end) : stretch(std::false_type{}, p, end);
    };

    // Row by row, x from left to left + columns - 1, wrapping modulo 65536
    // like the rectangle's own arithmetic; the first row from left + 1.
    unsigned from = left + 1u;
    for (uint16_t row = 0; row < rows; ++row) {
        const uint16_t y = static_cast<uint16_t>(top + row);
        const unsigned count = left + unsigned{columns} - from;
        if constexpr (by_rows) {
            if (row != 0) pens = pixel.row(y);
            // Up to x = 65535, then on from x = 0.
            const unsigned start = from & 0xFFFF;
            const unsigned before_wrap = count < 65536 - start ? count : 65536 - start;
            if (!stretch_of(pens + start, pens + start + before_wrap) ||
                !stretch_of(pens, pens + (count - before_wrap)))
                return in::finish(prefix, result);
        } else {
            for (unsigned i = 0; i < count; ++i)
                if (!step(pixel(static_cast<uint16_t>(from + i), y)))
                    return in::finish(prefix, result);
        }
        from = left;
    }
    return in::finish(prefix, result);
}
