#include "thumbnailer/replacing_file.h"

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

bool ReplacingFile::commit() {
    if (file_ == nullptr) return false;
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = errno;
    const bool closed = std::fclose(file_) == 0;
    if (written && !closed) error = errno;
    file_ = nullptr;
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
