// A file that replaces the one at its path only once it is complete: it is
// written under a temporary name beside the path and renamed over it at the
// end, so that a reader never finds half a file there, and an earlier file
// stays as it was when writing fails. Nothing but the path itself is left
// behind, whatever happens. An empty file at the path is a placeholder that
// the caller reads back through a descriptor of its own (tumbler does): the
// complete file is copied into it instead, so that it keeps its inode, and it
// is emptied again when that fails.
#pragma once

#include <cstdio>
#include <string>

class ReplacingFile {
  public:
    explicit ReplacingFile(std::string path) : path_(std::move(path)) {}
    // Removes the temporary file unless commit() has put it in place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file, a new one that nobody else has, and opens
    // it for writing; null on failure, errno telling why.
    std::FILE* open();
    // Closes the temporary file and renames it to the path. false on
    // failure (errno telling why), the temporary file removed.
    bool commit();

  private:
    std::string path_, temporary_;
    std::FILE* file_ = nullptr;
};
