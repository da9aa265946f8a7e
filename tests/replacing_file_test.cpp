// ReplacingFile: a new file renamed into place, and an empty placeholder of
// the caller's (tumbler's output) filled in place, keeping its inode.
#include "thumbnailer/replacing_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A fresh directory from mkdtemp, removed with everything in it by a shell rm -rf when the test
// ends.
struct TemporaryFolder {
    std::string path;
    TemporaryFolder() {
        char name[] = "/tmp/replacing_file_test.XXXXXX";
        path = mkdtemp(name);
    }
    ~TemporaryFolder() {
        const std::string command = "rm -rf '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // Counts the directory's entries, so the tests can see whether a temporary file was left
    // behind; the condition keeps "." and ".." out of the count.
    int entries() const {
        int count = 0;
        DIR* dir = opendir(path.c_str());
        while (dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.' || entry->d_name[1] > '.';
        closedir(dir);
        return count;
    }
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ino_t inode(const std::string& path) {
    struct stat facts {};
    EXPECT_EQ(stat(path.c_str(), &facts), 0);
    return facts.st_ino;
}

// Writes through the FILE* that ReplacingFile hands out and returns commit's result, or false when
// open failed.
bool write_and_commit(const std::string& path, const std::string& text) {
    ReplacingFile file(path);
    std::FILE* out = file.open();
    if (out == nullptr) return false;
    std::fputs(text.c_str(), out);
    return file.commit();
}

TEST(ReplacingFile, ReplacesAFileWithContentByRenaming) {
    TemporaryFolder folder;
    const std::string path = folder.path + "/out.png";
    std::ofstream(path) << "earlier";
    const ino_t before = inode(path);
    ASSERT_TRUE(write_and_commit(path, "complete"));
    EXPECT_EQ(contents(path), "complete");
    // The old file had content, so commit renames a new file into place and the inode changes. One
    // entry shows no temporary file remains.
    EXPECT_NE(inode(path), before);
    EXPECT_EQ(folder.entries(), 1);
}

TEST(ReplacingFile, FillsAnEmptyPlaceholderInPlace) {
    TemporaryFolder folder;
    const std::string path = folder.path + "/tumbler-XXXXXX.png";
    // An empty placeholder, which commit must fill in place rather than replace.
    std::ofstream(path).close();
    const ino_t before = inode(path);
    // The caller reads the result back through the descriptor it holds.
    std::ifstream held(path, std::ios::binary);
    ASSERT_TRUE(write_and_commit(path, "complete"));
    // The same inode shows the placeholder was written in place, not renamed over.
    EXPECT_EQ(inode(path), before);
    std::ostringstream read;
    read << held.rdbuf();
    EXPECT_EQ(read.str(), "complete");
    EXPECT_EQ(folder.entries(), 1);
}

TEST(ReplacingFile, LeavesNothingBehindUncommitted) {
    TemporaryFolder folder;
    const std::string path = folder.path + "/out.png";
    {
        ReplacingFile file(path);
        std::FILE* out = file.open();
        ASSERT_NE(out, nullptr);
        std::fputs("half", out);
    }
    EXPECT_EQ(folder.entries(), 0);
}

}  // namespace
