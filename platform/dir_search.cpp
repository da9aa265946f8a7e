/*
 * Matches names against '*' and '?' patterns and keeps a sorted list of matching files for
 * DirSearch. start splits the pattern, collects and sorts every match at once, then calls next to
 * load the first into name_; next steps position_ through the list.
 */
#include "platform/dir_search.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/directory_listing.h"
#include "platform/path_syntax.h"

bool wildcard_match(const std::string& pattern, const std::string& name) {
    // Greedy match with one backtrack point for the last '*': linear in
    // practice and never recursive, whatever the pattern.
    std::size_t p = 0, n = 0;
    std::size_t star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || ascii_upper(pattern[p]) == ascii_upper(name[n]))) {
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
    const std::size_t split = directory_part_length(pattern);
    directory_ = pattern.substr(0, split);
    const std::string name_pattern = pattern.substr(split);
    position_ = 0;
    name_.clear();

    // Names beginning with '.' are rejected here, before any system check runs.
    matches_ = list_files(directory_, [&name_pattern](const std::string& name) {
        return !name.empty() && name[0] != '.' && wildcard_match(name_pattern, name);
    });
    // Sorted by bytes, so the order is the same on every system.
    std::sort(matches_.begin(), matches_.end());
    return next();
}

bool DirSearch::next() {
    if (position_ >= matches_.size()) return false;
    name_ = matches_[position_++];
    return true;
}
