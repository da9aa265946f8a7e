#include "platform/dos_text_input.h"

DosTextInput::int_type DosTextInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (ended_ || source_ == nullptr) return traits_type::eof();

    char* const start = buffer_ + 1;
    // Nothing has been read before the first block, so nothing can go back.
    char* back = start;
    if (gptr() != nullptr && gptr() > eback()) {
        buffer_[0] = gptr()[-1];
        back = buffer_;
    }
    std::streamsize kept = 0;
    while (kept == 0) {
        std::streamsize got = 0;
        // A file buffer may throw on a read error (reading a directory, an I/O
        // error); that is a failed read like any other.
        try {
            got = source_->sgetn(start, BLOCK_SIZE);
        } catch (...) {
            got = 0;
        }
        if (got <= 0) {
            ended_ = true;
            return traits_type::eof();
        }
        for (std::streamsize i = 0; i < got; ++i) {
            const char c = start[i];
            if (c == '\r') continue;
            if (c == '\x1a') {
                ended_ = true;
                break;
            }
            start[kept++] = c;
        }
        if (ended_ && kept == 0) return traits_type::eof();
    }
    setg(back, start, start + kept);
    return traits_type::to_int_type(*gptr());
}
