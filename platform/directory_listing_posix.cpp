/*
 * Lists the regular files of one directory, in readdir's order, keeping only names the caller's
 * test accepts.
 */
#include <dirent.h>
#include <sys/stat.h>

#include "platform/directory_listing.h"

std::vector<std::string> list_files(const std::string& directory,
                                    const std::function<bool(const std::string&)>& wanted) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (!wanted(name)) continue;
        struct stat info;
        // stat follows symbolic links, so a link counts as its target and a dangling one is
        // skipped; directory + name relies on directory being empty or ending in a separator.
        if (stat((directory + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}
