#include "platform/binary_input.h"

// open() is the system's part, in binary_input_posix.cpp and
// binary_input_windows.cpp; the reads below are standard C.

void BinaryInput::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void BinaryInput::seek(long position) {
    if (file_ != nullptr && !at_end_) std::fseek(file_, position, SEEK_SET);
}

int BinaryInput::read_byte() {
    if (file_ == nullptr || at_end_) return -1;
    int c = std::fgetc(file_);
    if (c == EOF) at_end_ = true;
    return c == EOF ? -1 : c;
}

std::size_t BinaryInput::read_block(void* dest, std::size_t count) {
    if (file_ == nullptr || at_end_) return 0;
    std::size_t got = std::fread(dest, 1, count, file_);
    if (got < count) at_end_ = true;
    return got;
}
