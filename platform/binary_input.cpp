/*
 * Implements BinaryInput's reads over either caller-held memory or a stdio stream, with an end
 * flag that every read checks first and that only opening clears. Each read tries memory first,
 * then the file; after close both pointers are null and every read reports the end.
 */
#include "platform/binary_input.h"

#include <algorithm>
#include <cstring>

// open() is the system's part, in binary_input_posix.cpp and
// binary_input_windows.cpp; the reads below are standard C.

void BinaryInput::open_bytes(const unsigned char* data, std::size_t size) {
    // Closes any open file first, so reads come only from the memory from here on.
    close();
    at_end_ = false;
    bytes_ = data;
    size_ = size;
    position_ = 0;
}

void BinaryInput::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    bytes_ = nullptr;
}

void BinaryInput::seek(long position) {
    // Once a read has met the end, seeking does nothing. A memory position past size_ is accepted;
    // the next read then reports the end.
    if (at_end_ || position < 0) return;
    if (bytes_ != nullptr) position_ = static_cast<std::size_t>(position);
    if (file_ != nullptr) std::fseek(file_, position, SEEK_SET);
}

int BinaryInput::read_byte() {
    if (bytes_ != nullptr && !at_end_) {
        if (position_ < size_) return bytes_[position_++];
        at_end_ = true;
        return -1;
    }
    if (file_ == nullptr || at_end_) return -1;
    int c = std::fgetc(file_);
    // EOF from fgetc covers both the end of the file and a read error; either sets the end flag.
    if (c == EOF) at_end_ = true;
    return c == EOF ? -1 : c;
}

std::size_t BinaryInput::read_block(void* dest, std::size_t count) {
    if (bytes_ != nullptr && !at_end_) {
        // With size_ 10 and position_ 8, asking for 5 copies 2 bytes, sets the end flag and
        // returns 2.
        const std::size_t got = position_ < size_ ? std::min(count, size_ - position_) : 0;
        if (got != 0) std::memcpy(dest, bytes_ + position_, got);
        position_ += got;
        if (got < count) at_end_ = true;
        return got;
    }
    if (file_ == nullptr || at_end_) return 0;
    std::size_t got = std::fread(dest, 1, count, file_);
    if (got < count) at_end_ = true;
    return got;
}
