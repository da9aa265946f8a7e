#include "thumbnailer/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

ReplacingFile::~ReplacingFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

std::FILE* ReplacingFile::open() {
    // A hidden name beside the path that changes with the clock; "x" makes
    // the open fail rather than take a file that exists, and then the next
    // name is tried.
    const std::size_t slash = path_.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt, stamp = stamp * 6364136223846793005ull + 1) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08llx", (stamp >> 24) & 0xFFFFFFFFull);
        const std::string candidate =
            path_.substr(0, name) + '.' + path_.substr(name) + suffix + ".tmp";
        file_ = std::fopen(candidate.c_str(), "wbx");
        if (file_ != nullptr) {
            temporary_ = candidate;
            return file_;
        }
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

namespace {

// An empty regular file at the path: a placeholder that the caller made and
// reads back through its own descriptor, as tumbler does with the output
// (g_file_open_tmp), so it must keep its inode.
bool is_placeholder(const std::string& path) {
    struct stat facts;
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size == 0;
}

// Copies the complete file `from` into the empty file `to`; false on failure
// (errno telling why), `to` emptied again.
bool fill_placeholder(const std::string& from, const std::string& to) {
    std::FILE* source = std::fopen(from.c_str(), "rb");
    if (source == nullptr) return false;
    std::FILE* target = std::fopen(to.c_str(), "r+b");
    if (target == nullptr) {
        const int error = errno;
        std::fclose(source);
        errno = error;
        return false;
    }
    char buffer[65536];
    bool copied = true;
    int error = 0;
    for (std::size_t n; copied && (n = std::fread(buffer, 1, sizeof buffer, source)) > 0;) {
        copied = std::fwrite(buffer, 1, n, target) == n;
    }
    copied = copied && !std::ferror(source) && std::fflush(target) == 0;
    if (!copied) error = errno;
    std::fclose(source);
    if (std::fclose(target) != 0 && copied) {
        copied = false;
        error = errno;
    }
    if (!copied) {
        // Emptied as it was; the failure to report is the copy's.
        const bool emptied = ::truncate(to.c_str(), 0) == 0;
        static_cast<void>(emptied);
        errno = error;
    }
    return copied;
}

}  // namespace

bool ReplacingFile::commit() {
    if (file_ == nullptr) return false;
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = errno;
    const bool closed = std::fclose(file_) == 0;
    if (written && !closed) error = errno;
    file_ = nullptr;
    if (written && closed && is_placeholder(path_)) {
        const bool filled = fill_placeholder(temporary_, path_);
        error = errno;
        std::remove(temporary_.c_str());
        temporary_.clear();
        errno = error;
        return filled;
    }
    if (written && closed && std::rename(temporary_.c_str(), path_.c_str()) == 0) {
        temporary_.clear();
        return true;
    }
    if (written && closed) error = errno;
    std::remove(temporary_.c_str());
    temporary_.clear();
    errno = error;
    return false;
}
