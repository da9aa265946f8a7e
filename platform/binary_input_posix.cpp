#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/binary_input.h"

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
