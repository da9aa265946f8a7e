#include "gif/lzw.h"

#include <cstdlib>

using lzw_internal::HASH_SLOTS;
using lzw_internal::MAX_CODES;

using lzw_internal::hash_slots;
using lzw_internal::next_free_code;
using lzw_internal::prefix_codes;
using lzw_internal::suffix_bytes;

uint8_t* lzw_internal::suffix_bytes = nullptr;
int16_t* lzw_internal::prefix_codes = nullptr;
int16_t* lzw_internal::hash_slots = nullptr;
uint16_t lzw_internal::next_free_code = 0;
int lzw_internal::code_size = 0;
int lzw_internal::code_width = 0;
int lzw_internal::code_limit = 0;

namespace {

void free_tables() {
    std::free(hash_slots);
    std::free(prefix_codes);
    std::free(suffix_bytes);
    hash_slots = nullptr;
    prefix_codes = nullptr;
    suffix_bytes = nullptr;
}

}  // namespace

int table_add(int prefix, int pixel) {
    if (next_free_code >= MAX_CODES) return -1;
    unsigned slot = lzw_internal::hash_of(prefix, pixel);
    while (hash_slots[slot] != -1) slot = lzw_internal::next_slot(slot);
    int code = next_free_code++;
    hash_slots[slot] = static_cast<int16_t>(code);
    suffix_bytes[code] = static_cast<uint8_t>(pixel);
    prefix_codes[code] = static_cast<int16_t>(prefix);
    return code;
}

int table_find(int prefix, int pixel) {
    if (prefix == -1) return pixel & 0xFF;
    uint8_t suffix = static_cast<uint8_t>(pixel);
    for (unsigned slot = lzw_internal::hash_of(prefix, pixel);;
         slot = lzw_internal::next_slot(slot)) {
        int code = hash_slots[slot];
        if (code == -1) return -1;
        if (prefix_codes[code] == prefix && suffix_bytes[code] == suffix) return code;
    }
}

void table_reset(int cs) {
    next_free_code = 0;
    for (unsigned i = 0; i < HASH_SLOTS; ++i) hash_slots[i] = -1;
    // The clear and end codes take up table entries too (prefix -1), which
    // no search ever returns.
    for (int i = 0; i < (1 << cs) + 2; ++i) table_add(-1, i);
}

namespace lzw_internal {

int start(int cs, Tables& t) {
    pack_reset();
    free_tables();
    suffix_bytes = static_cast<uint8_t*>(std::malloc(MAX_CODES));
    prefix_codes = static_cast<int16_t*>(std::malloc(MAX_CODES * sizeof(int16_t)));
    hash_slots = static_cast<int16_t*>(std::malloc(HASH_SLOTS * sizeof(int16_t)));
    if (suffix_bytes == nullptr || prefix_codes == nullptr || hash_slots == nullptr) {
        free_tables();
        return 3;
    }
    t = Tables{suffix_bytes, prefix_codes, hash_slots};
    code_size = cs;
    code_width = cs + 1;
    code_limit = (1 << code_width) - 1;
    table_reset(cs);
    if (pack_code(static_cast<uint16_t>(1 << cs), code_width) != 0) {
        free_tables();
        return 2;
    }
    return 0;
}

int table_full(int result) {
    // The clear code goes out at the 12 bits in force.
    if (result == 0) result = pack_code(static_cast<uint16_t>(1 << code_size), code_width);
    table_reset(code_size);
    code_width = code_size + 1;
    code_limit = (1 << code_width) - 1;
    return result;
}

int finish(int prefix, int result) {
    if (result == 0 && prefix != -1) result = pack_code(static_cast<uint16_t>(prefix), code_width);
    if (result == 0) {
        // A decoder widens after adding the entry of the last data code; when
        // that entry is 2^width - 1 it reads the end code one bit wider.
        const int width = code_width;
        const int end_width = (next_free_code == (1 << width) && width < 12) ? width + 1 : width;
        result = pack_code(static_cast<uint16_t>((1 << code_size) + 1), end_width);
    }
    if (result == 0) result = pack_flush();
    free_tables();
    return result;
}

}  // namespace lzw_internal
