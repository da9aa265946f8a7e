#include "probe_floor.h"

#include <vector>

std::size_t probe_floor(const uint8_t* pixels, std::size_t count, int cs) {
    constexpr unsigned SLOTS = 9973, STEP = 2039, EMPTY = 0xFFFF;
    std::vector<uint8_t> suffixes(4096);
    std::vector<int16_t> prefixes(4096);
    std::vector<uint16_t> slots(SLOTS);
    const unsigned first_free = (1u << cs) + 2;
    unsigned next_code = 0;
    // The first codes take up their slots as in the encoder (prefix -1).
    auto reset = [&] {
        for (uint16_t& s : slots) s = EMPTY;
        for (next_code = 0; next_code < first_free; ++next_code) {
            unsigned slot = (next_code << 8 ^ 0xFFFF) & 0xFFFF;
            if (slot >= SLOTS) slot %= SLOTS;
            while (slots[slot] != EMPTY)
                slot = slot + STEP >= SLOTS ? slot + STEP - SLOTS : slot + STEP;
            slots[slot] = static_cast<uint16_t>(next_code);
            suffixes[next_code] = static_cast<uint8_t>(next_code);
            prefixes[next_code] = -1;
        }
    };
    reset();
    if (count == 0) return 0;
    std::size_t codes = 0;
    unsigned prefix = pixels[0];
    uint16_t* const table = slots.data();
    for (const uint8_t *p = pixels + 1, *end = pixels + count; p != end; ++p) {
        const unsigned pixel = *p;
        unsigned slot = pixel << 8 ^ prefix;
        if (slot >= SLOTS) slot %= SLOTS;
        unsigned code = table[slot];
        while (code != EMPTY &&
               (prefixes[code] != static_cast<int16_t>(prefix) || suffixes[code] != pixel)) {
            slot = slot + STEP >= SLOTS ? slot + STEP - SLOTS : slot + STEP;
            code = table[slot];
        }
        if (code != EMPTY) {
            prefix = code;
            continue;
        }
        ++codes;
        if (next_code == 4096) {
            reset();
        } else {
            table[slot] = static_cast<uint16_t>(next_code);
            suffixes[next_code] = static_cast<uint8_t>(pixel);
            prefixes[next_code] = static_cast<int16_t>(prefix);
            ++next_code;
        }
        prefix = pixel;
    }
    return codes + 1;
}
