#include "gif/lzw.h"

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
    uint16_t h = static_cast<uint16_t>(((pixel & 0xFF) << 8) ^ static_cast<uint16_t>(prefix));
    return h % HASH_SLOTS;
}

int next_slot(int slot) {
    return (slot + HASH_STEP) % HASH_SLOTS;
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

int lzw_compress(int cs, int (*source)()) {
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

    table_reset(cs);
    int result = pack_code(static_cast<uint16_t>(clear_code), width);
    int prefix = -1;
    while (result == 0) {
        int pixel = source();
        if (pixel == -1) break;
        int found = table_find(prefix, pixel);
        if (found != -1) {
            prefix = found;
            continue;
        }
        result = pack_code(static_cast<uint16_t>(prefix), width);
        int added = table_add(prefix, pixel);
        if (added == -1) {
            // A full table: the clear code goes out at the 12 bits in force.
            if (result == 0) result = pack_code(static_cast<uint16_t>(clear_code), width);
            table_reset(cs);
            width = cs + 1;
        } else if (added > limit) {
            ++width;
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
