// Binary file input with the behaviour the snapshot reader relies on:
// absolute seeks, one-byte reads that give -1 at and after the end of the
// file, block reads that tell how many bytes came, and an end-of-file state
// that sticks: once a read has met the end, a later seek does not clear it.
// The bytes come from a file, or from memory that the caller holds.
#pragma once

#include <cstddef>
#include <cstdio>

class BinaryInput {
  public:
    BinaryInput() = default;
    ~BinaryInput() { close(); }
    BinaryInput(const BinaryInput&) = delete;
    BinaryInput& operator=(const BinaryInput&) = delete;

    // Opens path for reading, untranslated; false when it cannot be opened
    // or is not a regular file (a directory, a FIFO, a device).
    bool open(const char* path);
    // Reads the size bytes at data instead, which must outlive the reading,
    // as if they were a file's.
    void open_bytes(const unsigned char* data, std::size_t size);
    void close();

    // Moves to an absolute position; the end-of-file state is kept.
    void seek(long position);
    // The next byte, 0 to 255, or -1 at or after the end of the file.
    int read_byte();
    // Reads up to count bytes into dest; returns how many were delivered.
    std::size_t read_block(void* dest, std::size_t count);

  private:
    std::FILE* file_ = nullptr;
    const unsigned char* bytes_ = nullptr;  // with size_ and position_, when reading memory
    std::size_t size_ = 0, position_ = 0;
    bool at_end_ = false;
};
