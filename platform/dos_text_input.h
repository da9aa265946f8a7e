// A read-only stream buffer that gives the bytes of another stream buffer the
// way MS-DOS reads a text file: every carriage return (13) is dropped, and the
// first Ctrl-Z (26) ends the input as the end of the file does. Once a read
// has failed (end of the input, Ctrl-Z or an error of the source) every later
// read fails too. The character just read can be put back once.
//
// The buffer does not own its source; the source must outlive it.
#pragma once

#include <streambuf>

class DosTextInput : public std::streambuf {
  public:
    explicit DosTextInput(std::streambuf* source) : source_(source) {}
    DosTextInput(const DosTextInput&) = delete;
    DosTextInput& operator=(const DosTextInput&) = delete;

  protected:
    int_type underflow() override;

  private:
    static constexpr int BLOCK_SIZE = 4096;

    std::streambuf* source_;
    bool ended_ = false;
    // Slot 0 keeps the last character of the previous block, so that the
    // character just read can be put back across a refill.
    char buffer_[1 + BLOCK_SIZE];
};
