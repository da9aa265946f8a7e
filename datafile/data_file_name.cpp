/*
 * Keeps one heap copy of the data file name; setting a name frees the old copy first, so a failed
 * allocation leaves no name stored.
 */
#include "datafile/data_file_name.h"

#include <cstring>
#include <new>

namespace {

char* stored = nullptr;

}  // namespace

const char* data_file_name() {
    return stored;
}

int set_data_file_name(const char* name) {
    clear_data_file_name();
    const std::size_t size = std::strlen(name) + 1;
    stored = new (std::nothrow) char[size];
    if (stored == nullptr) return 1;
    std::memcpy(stored, name, size);
    return 0;
}

void clear_data_file_name() {
    delete[] stored;
    stored = nullptr;
}
