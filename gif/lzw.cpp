#include "gif/lzw.h"

#include <cstddef>
#include <cstdlib>

#include "gif/code_packer.h"

namespace {

constexpr int MAX_CODES = 4096;
constexpr int HASH_SLOTS = 9973;
constexpr int HASH_STEP = 2039;

uint8_t* suffix_bytes = nullptr;
int16_t* prefix_codes = nullptr;
int16_t* hash_slots = nullptr;
uint16_t next_free_code = 0;

void free_tables() {
    std::free(hash_slots);
    std::free(prefix_codes);
    std::free(suffix_bytes);
    hash_slots = nullptr;
    prefix_codes = nullptr;
    suffix_bytes = nullptr;
}

int hash_of(int prefix, int pixel) {
    // 16-bit unsigned arithmetic: a prefix of -1 counts as 0xFFFF.
    unsigned h = static_cast<uint16_t>(((pixel & 0xFF) << 8) ^ static_cast<uint16_t>(prefix));
    // Codes are below 4096 and this program's pixels below 16, so h is
    // nearly always below 9973 already: a test costs less than the modulo.
    return static_cast<int>(__builtin_expect(h >= HASH_SLOTS, 0) ? h % HASH_SLOTS : h);
}

int next_slot(int slot) {
    // slot is below HASH_SLOTS, so one subtraction takes the sum modulo.
    slot += HASH_STEP;
    return slot >= HASH_SLOTS ? slot - HASH_SLOTS : slot;
}

}  // namespace

int table_add(int prefix, int pixel) {
    if (next_free_code >= MAX_CODES) return -1;
    int slot = hash_of(prefix, pixel);
    while (hash_slots[slot] != -1) slot = next_slot(slot);
    int code = next_free_code++;
    hash_slots[slot] = static_cast<int16_t>(code);
    suffix_bytes[code] = static_cast<uint8_t>(pixel);
    prefix_codes[code] = static_cast<int16_t>(prefix);
    return code;
}

int table_find(int prefix, int pixel) {
    if (prefix == -1) return pixel & 0xFF;
    uint8_t suffix = static_cast<uint8_t>(pixel);
    for (int slot = hash_of(prefix, pixel);; slot = next_slot(slot)) {
        int code = hash_slots[slot];
        if (code == -1) return -1;
        if (prefix_codes[code] == prefix && suffix_bytes[code] == suffix) return code;
    }
}

void table_reset(int cs) {
    next_free_code = 0;
    for (int i = 0; i < HASH_SLOTS; ++i) hash_slots[i] = -1;
    // The clear and end codes take up table entries too (prefix -1), which
    // no search ever returns.
    for (int i = 0; i < (1 << cs) + 2; ++i) table_add(-1, i);
}

namespace {

// The compressor, with the source a callable that the compiler can inline.
template <class Source>
int compress(int cs, Source source) {
    pack_reset();
    const int clear_code = 1 << cs;
    const int end_code = clear_code + 1;
    int width = cs + 1;
    int limit = (1 << width) - 1;

    free_tables();
    suffix_bytes = static_cast<uint8_t*>(std::malloc(MAX_CODES));
    prefix_codes = static_cast<int16_t*>(std::malloc(MAX_CODES * sizeof(int16_t)));
    hash_slots = static_cast<int16_t*>(std::malloc(HASH_SLOTS * sizeof(int16_t)));
    if (suffix_bytes == nullptr || prefix_codes == nullptr || hash_slots == nullptr) {
        free_tables();
        return 3;
    }
    // Local copies: the pixel callback is opaque to the compiler, which
    // would otherwise reload the table pointers after every pixel.
    uint8_t* const suffixes = suffix_bytes;
    int16_t* const prefixes = prefix_codes;
    int16_t* const slots = hash_slots;

    table_reset(cs);
    int result = pack_code(static_cast<uint16_t>(clear_code), width);
    int prefix = -1;
    if (result == 0) {
        int pixel = source();
        // A string of one pixel is its own code.
        if (pixel != -1) prefix = pixel & 0xFF;
    }
    while (prefix != -1 && result == 0) {
        int pixel = source();
        if (pixel == -1) break;
        // table_find (prefix, pixel), with prefix never -1 here.
        const uint8_t suffix = static_cast<uint8_t>(pixel);
        // The slot unsigned and the code widened once: no sign extension
        // before either is used as an index. The prefix is compared as
        // stored, 16 bits wide.
        unsigned slot = static_cast<unsigned>(hash_of(prefix, pixel));
        const int16_t key = static_cast<int16_t>(prefix);
        std::ptrdiff_t code = slots[slot];
        while (code != -1 && (prefixes[code] != key || suffixes[code] != suffix)) {
            slot = static_cast<unsigned>(next_slot(static_cast<int>(slot)));
            code = slots[slot];
        }
        if (code != -1) {
            prefix = static_cast<int>(code);
            continue;
        }
        result = pack_code(static_cast<uint16_t>(prefix), width);
        if (next_free_code >= MAX_CODES) {
            // A full table: the clear code goes out at the 12 bits in force.
            if (result == 0) result = pack_code(static_cast<uint16_t>(clear_code), width);
            table_reset(cs);
            width = cs + 1;
        } else {
            // table_add (prefix, pixel): its probe from the same hash stops
            // at the empty slot the search has just reached.
            int added = next_free_code++;
            slots[slot] = static_cast<int16_t>(added);
            suffixes[added] = suffix;
            prefixes[added] = static_cast<int16_t>(prefix);
            if (added > limit) ++width;
        }
        limit = (1 << width) - 1;
        prefix = pixel;
    }

    if (result == 0 && prefix != -1) result = pack_code(static_cast<uint16_t>(prefix), width);
    if (result == 0) {
        // A decoder widens after adding the entry of the last data code; when
        // that entry is 2^width - 1 it reads the end code one bit wider.
        int end_width = (next_free_code == (1 << width) && width < 12) ? width + 1 : width;
        result = pack_code(static_cast<uint16_t>(end_code), end_width);
    }
    if (result == 0) result = pack_flush();
    free_tables();
    return result;
}

}  // namespace

int lzw_compress(int cs, int (*source)()) {
    return compress(cs, source);
}

int lzw_compress(int cs, PixelSource& source) {
    // No one else reads the counters while the image is compressed (the
    // callback never calls the encoder), so a local copy can stand in.
    PixelSource walk = source;
    int result = compress(cs, [&walk] { return next_pixel_of(walk); });
    source = walk;
    return result;
}
