#include "gif/lzw.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gif/code_packer.h"

namespace {

constexpr unsigned MAX_CODES = 4096;   // codes are at most 12 bits wide
constexpr unsigned HASH_SLOTS = 9973;  // prime; 4096 codes fill at most 41 % of it
constexpr unsigned HASH_STEP = 2039;   // prime too: a probe visits every slot
// -1 in 16 bits: an empty slot, and the prefix of a string of one pixel.
constexpr unsigned NO_CODE = 0xFFFF;

// The string table: code c stands for the string of code prefixes[c]
// followed by the pixel suffixes[c]; slots holds every code at the end of
// the probe of its string. The arrays stay where they are while an image is
// compressed.
struct StringTable {
    uint8_t* suffixes = nullptr;   // MAX_CODES entries
    uint16_t* prefixes = nullptr;  // MAX_CODES entries; NO_CODE for one pixel
    uint16_t* slots = nullptr;     // HASH_SLOTS entries, a code or NO_CODE
};

// The compression of one image.
struct Compressor {
    StringTable table;
    unsigned next_code = 0;     // the code the next string gets; the table is full at MAX_CODES
    unsigned clear_code = 0;    // 2^cs; the end code follows it
    unsigned first_width = 0;   // cs + 1
    unsigned width = 0;         // the width of the next code written, up to 12 bits
    unsigned limit = 0;         // 2^width - 1
    uint16_t prefix = NO_CODE;  // the code of the string so far; NO_CODE before the first pixel
    CodePacker packer;
};

// Allocates the three arrays; false (and none left allocated) when that
// fails.
bool table_allocate(StringTable& t);
void table_free(StringTable& t);
// Empties the table and enters the strings of one pixel, codes 0 to
// clear_code - 1, and two entries more that take up the codes of the clear
// and the end code. Returns the next free code, clear_code + 2.
unsigned table_reset(const StringTable& t, unsigned clear_code);
// The search (hash_of, table_find) and table_add, which the loop runs in
// line, come with the table below.

// The compressor's loop. Takes the rows of rect from rows and compresses
// them. Returns 0 or 2.
int compress_rows(Compressor& c, const ImageRect& rect, RowSource rows);
// Compresses the pixels from p to end, the string so far in c.prefix (a
// code, not NO_CODE). SMALL for code sizes up to 5. Returns 0 or 2.
template <bool SMALL>
int compress_pixels(Compressor& c, const uint8_t* p, const uint8_t* end);
// The string prefix + pixel is not in the table, and slot is where its
// probe ended: writes prefix, the code of the string so far, and enters
// the new string at slot, or, with the table full, starts again. The width
// grows right after the code 2^width has been given. Returns 0 or 2.
int enter_string(Compressor& c, uint16_t* slot, unsigned prefix, unsigned pixel);
// The table is full: writes the clear code at the 12 bits in force, unless
// result is 2 already, and empties the table. Returns 0 or 2.
int start_again(Compressor& c, int result);
// Writes the string so far and the end code, and flushes the code packer.
// Returns 0 or 2.
int finish(Compressor& c);

}  // namespace

int lzw_compress(int cs, const ImageRect& rect, RowSource rows) {
    Compressor c;
    if (!table_allocate(c.table)) return 3;
    c.clear_code = 1u << cs;
    c.next_code = table_reset(c.table, c.clear_code);
    c.first_width = static_cast<unsigned>(cs) + 1;
    c.width = c.first_width;
    c.limit = (1u << c.width) - 1;
    int result = c.packer.pack_code(static_cast<uint16_t>(c.clear_code), c.width);
    if (result == 0) result = compress_rows(c, rect, rows);
    if (result == 0) result = finish(c);
    table_free(c.table);
    return result;
}

namespace {

// The string table.

bool table_allocate(StringTable& t) {
    t.suffixes = static_cast<uint8_t*>(std::malloc(MAX_CODES));
    t.prefixes = static_cast<uint16_t*>(std::malloc(MAX_CODES * sizeof(uint16_t)));
    t.slots = static_cast<uint16_t*>(std::malloc(HASH_SLOTS * sizeof(uint16_t)));
    if (t.suffixes != nullptr && t.prefixes != nullptr && t.slots != nullptr) return true;
    table_free(t);
    return false;
}

void table_free(StringTable& t) {
    std::free(t.slots);
    std::free(t.prefixes);
    std::free(t.suffixes);
    t = StringTable{};
}

// PEN_HASH.part[small][pixel]: the pixel's part of the hash, pixel << 8,
// with the pixel masked to 5 bits for small codes. A load in place of a
// shift and a mask in the pixel loop: about one instruction a pixel fewer.
struct PenHash {
    uint16_t part[2][256];
};
constexpr PenHash make_pen_hash() {
    PenHash h{};
    for (unsigned pixel = 0; pixel < 256; ++pixel) {
        h.part[0][pixel] = static_cast<uint16_t>(pixel << 8);
        h.part[1][pixel] = static_cast<uint16_t>((pixel & 31) << 8);
    }
    return h;
}
constexpr PenHash PEN_HASH = make_pen_hash();

// The first slot of the string prefix + pixel: the pixel's low 8 bits
// shifted left by 8, XOR the prefix, modulo 9973, in 16-bit arithmetic.
// SMALL, for code sizes up to 5 (pixels below 32, codes below 4096): the
// value never reaches 9973 and needs no modulo; the pixel is masked to 5
// bits, which keeps the slot inside the table even for a row source that
// breaks its contract.
template <bool SMALL>
inline unsigned hash_of(unsigned prefix, unsigned pixel) {
    const unsigned h = PEN_HASH.part[SMALL][pixel & 0xFF] ^ prefix;
    if (SMALL) return h;
    // Nearly always below 9973 already: a test costs less than the modulo.
    return h >= HASH_SLOTS ? h % HASH_SLOTS : h;
}

// The code of the string prefix + pixel, or NO_CODE when the table does
// not hold it. slot is left at the string's slot, or at the empty slot
// where the probe ended: the slot where table_add enters the string.
template <bool SMALL>
inline unsigned table_find(const StringTable& t, unsigned prefix, unsigned pixel, uint16_t*& slot) {
    slot = t.slots + hash_of<SMALL>(prefix, pixel);
    for (;;) {
        const unsigned code = *slot;
        if (code == NO_CODE) return NO_CODE;
        // Compared 16 and 8 bits wide: the compiler compares with memory.
        // Told that a slot in use nearly always holds the string searched
        // for, GCC lays out the hit as the straight path: 2 instructions a
        // pixel fewer.
        if (__builtin_expect(t.prefixes[code] == static_cast<uint16_t>(prefix) &&
                                 t.suffixes[code] == static_cast<uint8_t>(pixel),
                             1))
            return code;
        // On by HASH_STEP, round the end of the slots. (As a function of
        // its own, GCC 12 lays this loop out one instruction a pixel
        // longer.)
        slot += HASH_STEP;
        if (slot >= t.slots + HASH_SLOTS) slot -= HASH_SLOTS;
    }
}

// Enters the string prefix + pixel as code at slot, the empty slot that
// table_find gave for it.
inline void table_add(const StringTable& t, uint16_t* slot, unsigned code, unsigned prefix,
                      unsigned pixel) {
    *slot = static_cast<uint16_t>(code);
    t.suffixes[code] = static_cast<uint8_t>(pixel);
    t.prefixes[code] = static_cast<uint16_t>(prefix);
}

unsigned table_reset(const StringTable& t, unsigned clear_code) {
    std::memset(t.slots, 0xFF, HASH_SLOTS * sizeof(uint16_t));  // every slot NO_CODE
    // Each entry goes into the first empty slot of its probe. No search
    // finds them, as the compressor never looks for a string of one pixel;
    // they do take up slots. The entries of the clear and the end code hold
    // the low 8 bits of their code (with code size 8 the strings of pixels
    // 0 and 1 once more).
    for (unsigned code = 0; code < clear_code + 2; ++code) {
        uint16_t* slot = t.slots + hash_of<false>(NO_CODE, code);
        while (*slot != NO_CODE) {
            slot += HASH_STEP;
            if (slot >= t.slots + HASH_SLOTS) slot -= HASH_SLOTS;
        }
        table_add(t, slot, code, NO_CODE, code);
    }
    return clear_code + 2;
}

// The compressor's loop, in the order of the calls.

int compress_rows(Compressor& c, const ImageRect& rect, RowSource rows) {
    if (rect.width == 0) return 0;
    const bool small = c.clear_code <= 32;
    for (unsigned row = 0; row < rect.height; ++row) {
        uint16_t count = rect.width;
        const uint8_t* p = rows.row(rows.context, static_cast<uint16_t>(rect.top + row), count);
        if (count > rect.width) count = rect.width;
        const uint8_t* const end = p + count;
        if (c.prefix == NO_CODE && p != end) c.prefix = *p++;  // the image's first pixel
        const int result =
            small ? compress_pixels<true>(c, p, end) : compress_pixels<false>(c, p, end);
        if (result != 0 || count < rect.width) return result;  // or the source ended the image
    }
    return 0;
}

template <bool SMALL>
int compress_pixels(Compressor& c, const uint8_t* p, const uint8_t* end) {
    // The arrays and the string in locals: the table's byte stores could
    // alias the fields of c.
    const StringTable t = c.table;
    unsigned prefix = c.prefix;
    for (; p != end; ++p) {
        const uint8_t pixel = *p;
        uint16_t* slot;
        const unsigned code = table_find<SMALL>(t, prefix, pixel, slot);
        if (code != NO_CODE) {
            prefix = code;  // the string goes on
            continue;
        }
        const int result = enter_string(c, slot, prefix, pixel);
        if (result != 0) return result;
        // A string of one pixel is its own code. The pixel is read again:
        // kept in a register across enter_string, it would cost a copy on
        // every pixel.
        prefix = *p;
    }
    c.prefix = static_cast<uint16_t>(prefix);
    return 0;
}

inline int enter_string(Compressor& c, uint16_t* slot, unsigned prefix, unsigned pixel) {
    const int result = c.packer.pack_code(static_cast<uint16_t>(prefix), c.width);
    // GCC's code is the same with or without the hint; without it clang
    // lays out the browser build's loop so that the WebAssembly module
    // converts a large picture 20 to 40 % slower.
    if (__builtin_expect(c.next_code == MAX_CODES, 0)) return start_again(c, result);
    table_add(c.table, slot, c.next_code, prefix, pixel);
    if (c.next_code > c.limit) {
        ++c.width;
        c.limit = (1u << c.width) - 1;
    }
    ++c.next_code;
    return result;
}

int start_again(Compressor& c, int result) {
    if (result == 0) result = c.packer.pack_code(static_cast<uint16_t>(c.clear_code), c.width);
    c.next_code = table_reset(c.table, c.clear_code);
    c.width = c.first_width;
    c.limit = (1u << c.width) - 1;
    return result;
}

int finish(Compressor& c) {
    int result = 0;
    if (c.prefix != NO_CODE) result = c.packer.pack_code(static_cast<uint16_t>(c.prefix), c.width);
    // A decoder widens after adding the entry of the last data code; when
    // that entry is 2^width - 1 it reads the end code one bit wider.
    const unsigned end_width =
        c.next_code == (1u << c.width) && c.width < 12 ? c.width + 1 : c.width;
    if (result == 0)
        result = c.packer.pack_code(static_cast<uint16_t>(c.clear_code + 1), end_width);
    if (result == 0) result = c.packer.pack_flush();
    return result;
}

}  // namespace
