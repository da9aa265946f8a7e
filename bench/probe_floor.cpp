/*
 * Replays the string-table side of LZW compression over pixels already in memory and counts the
 * codes it would emit. reset seeds the root codes into the open-addressed slot table. run,
 * instantiated for small or large pens, hashes each (current code, pen) pair and probes by STEP
 * until it finds the string or an empty slot. On a miss it counts a code and adds the string, or
 * at 4096 codes starts the table afresh.
 */
#include "probe_floor.h"

#include <type_traits>
#include <vector>

namespace {

// The pixel's part of the hash as the compressor takes it: pixel << 8, the
// pixel masked to 5 bits for small codes.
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
constexpr PenHash PEN_HASH = make_pen_hash();

}  // namespace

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
            // Roots hash as if their prefix were -1, read as 0xFFFF, so they fill slots but never
            // match a search, since current is never -1.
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
    // The loop of the compressor (gif/lzw.cpp), with an addition
    // in place of add_string and nothing written.
    auto run = [&](auto small) {
        constexpr bool SMALL = decltype(small)::value;
        unsigned current = pixels[0];
        uint16_t* const table = slots.data();
        for (const uint8_t *p = pixels + 1, *end = pixels + count; p != end; ++p) {
            const unsigned pen = *p;
            // With pens masked to 5 bits and current below 4096, h fits in 13 bits (at most 8191,
            // below 9973), so only the large case needs the modulo.
            unsigned h = PEN_HASH.part[SMALL][pen] ^ current;
            if (!SMALL && __builtin_expect(h >= SLOTS, 0)) h %= SLOTS;
            uint16_t* slot = table + h;
            unsigned code;
            for (;;) {
                code = *slot;
                if (code == EMPTY) break;
                if (__builtin_expect(
                        prefixes[code] == static_cast<int16_t>(current) && suffixes[code] == pen,
                        1))
                    break;
                slot += STEP;
                if (slot >= table + SLOTS) slot -= SLOTS;
            }
            if (__builtin_expect(code != EMPTY, 1)) {
                current = code;
                continue;
            }
            const unsigned value = SMALL ? pen & 31 : pen;
            ++codes;
            // At 4096 codes the table is emptied instead of taking the new string; current still
            // restarts from this pixel.
            if (next_code == 4096) {
                reset();
            } else {
                *slot = static_cast<uint16_t>(next_code);
                suffixes[next_code] = static_cast<uint8_t>(value);
                prefixes[next_code] = static_cast<int16_t>(current);
                ++next_code;
            }
            current = value;
        }
    };
    if (cs <= 5)
        run(std::true_type{});
    else
        run(std::false_type{});
    // The final current string still needs its own code, hence the + 1; an empty input has already
    // returned 0.
    return codes + 1;
}
