// A small chained hash table from names to 16-bit codes, with 23 buckets.
// Each inserted name receives the next code, counting from 0, and goes to the
// head of its bucket's chain. The table owns its entries and their name
// copies and frees them all when it is destroyed.
#pragma once

#include <cstdint>

struct KeywordEntry {
    char* name;  // the table's own heap copy
    int16_t code;
    KeywordEntry* next;  // the next entry of the same bucket
};

class KeywordTable {
  public:
    static constexpr int BUCKETS = 23;

    KeywordTable();
    ~KeywordTable();
    KeywordTable(const KeywordTable&) = delete;
    KeywordTable& operator=(const KeywordTable&) = delete;

    // The code of name when the table holds it (names compare exactly).
    // Otherwise 0 when insert is 0, and else the code of a new entry for the
    // name, or 0 when memory runs out (then nothing is inserted).
    int16_t lookup(const char* name, int insert);

    // The bucket of name: the 16-bit shift-and-xor hash, read as signed, its
    // magnitude modulo 23.
    static int bucket_of(const char* name);

    int16_t count;                   // the code the next inserted name receives
    KeywordEntry* buckets[BUCKETS];  // chain heads
};
