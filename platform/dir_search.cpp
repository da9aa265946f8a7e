#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

static char fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool wildcard_match(const std::string& pattern, const std::string& name) {
    // Greedy match with one backtrack point for the last '*': linear in
    // practice and never recursive, whatever the pattern.
    std::size_t p = 0, n = 0;
    std::size_t star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool DirSearch::start(const std::string& pattern) {
    std::size_t slash = pattern.rfind('/');
    directory_ = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    std::string name_pattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    matches_.clear();
    position_ = 0;
    name_.clear();

    DIR* dir = opendir(directory_.empty() ? "." : directory_.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.empty() || name[0] == '.' || !wildcard_match(name_pattern, name)) continue;
        struct stat info;
        if (stat((directory_ + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            matches_.push_back(name);
        }
    }
    closedir(dir);
    std::sort(matches_.begin(), matches_.end());
    return next();
}

bool DirSearch::next() {
    if (position_ >= matches_.size()) return false;
    name_ = matches_[position_++];
    return true;
}
