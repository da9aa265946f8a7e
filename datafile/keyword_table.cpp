/*
 * Maps names to codes through 23 chains: lookup hashes with bucket_of, walks one chain comparing
 * exactly and, when told to insert, puts a new entry with its own copy of the name and the code
 * from count at the chain head; the destructor frees every chain.
 */
#include "datafile/keyword_table.h"

#include <cstring>
#include <new>

KeywordTable::KeywordTable() : count(0), buckets{} {}

KeywordTable::~KeywordTable() {
    for (KeywordEntry*& head : buckets) {
        while (head != nullptr) {
            KeywordEntry* entry = head;
            head = entry->next;
            delete[] entry->name;
            delete entry;
        }
    }
}

int KeywordTable::bucket_of(const char* name) {
    uint16_t h = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        // The shift keeps the low 16 bits.
        h = static_cast<uint16_t>((h << 1) ^ static_cast<unsigned char>(*p));
    }
    const int16_t signed_h = static_cast<int16_t>(h);
    const int magnitude =
        signed_h < 0 ? -static_cast<int>(signed_h) : signed_h;  // -32768 gives 32768
    // Example: h = 0x8000 reads as -32768, whose magnitude 32768 leaves 16 modulo 23.
    return magnitude % BUCKETS;
}

int16_t KeywordTable::lookup(const char* name, int insert) {
    const int bucket = bucket_of(name);
    for (const KeywordEntry* entry = buckets[bucket]; entry != nullptr; entry = entry->next) {
        if (std::strcmp(entry->name, name) == 0) return entry->code;
    }
    if (insert == 0) return 0;

    KeywordEntry* entry = new (std::nothrow) KeywordEntry;
    if (entry == nullptr) return 0;
    const std::size_t size = std::strlen(name) + 1;
    entry->name = new (std::nothrow) char[size];
    // A failed name copy frees the entry again, so count stays and the table is unchanged.
    if (entry->name == nullptr) {
        delete entry;
        return 0;
    }
    std::memcpy(entry->name, name, size);
    entry->code = count;
    entry->next = buckets[bucket];
    buckets[bucket] = entry;
    count = static_cast<int16_t>(count + 1);
    return entry->code;
}
