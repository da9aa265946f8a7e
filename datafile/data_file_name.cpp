#include "datafile/data_file_name.h"

#include <cstring>
#include <new>

char* data_file_name = nullptr;

int set_data_file_name(const char* name) {
    delete[] data_file_name;
    const std::size_t size = std::strlen(name) + 1;
    data_file_name = new (std::nothrow) char[size];
    if (data_file_name == nullptr) return 1;
    std::memcpy(data_file_name, name, size);
    return 0;
}
