#include "platform/binary_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool BinaryInput::open(const char* path) {
    close();
    at_end_ = false;
    // Opened without blocking, so that a FIFO cannot stall the run, and
    // taken only when it is a regular file: a directory or a device opens
    // here but is no file to read a snapshot from.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = fdopen(fd, "rb");
    if (file_ == nullptr) ::close(fd);
    return file_ != nullptr;
}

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
