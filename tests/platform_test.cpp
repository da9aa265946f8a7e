// The platform layer on the system it was built for: the wildcard matcher,
// how paths split, the directory search, the facts about files and the
// binary input. Built and run on POSIX and, cross-built, on Windows.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/binary_input.h"
#include "platform/dir_search.h"
#include "platform/dos_devices.h"
#include "platform/file_facts.h"
#include "platform/file_open.h"
#include "platform/path_syntax.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Chooses which expected column applies: the Windows one when MURALIS_TEST_WINDOWS is nonzero.
constexpr bool WINDOWS = MURALIS_TEST_WINDOWS != 0;

TEST(PlatformTest, WildcardMatch) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // '*' matches any run of characters, including none, and '?' exactly one, so "?" fails on the
    // empty name. "*A*B" needs the name to end in B. Letters compare without case.
    const Case cases[] = {
        {"*.SNA", "GAME.SNA", true},
        {"*.SNA", "game.sna", true},
        {"*.sna", "GAME.SN", false},
        {"*", "", true},
        {"*", "A.B.C", true},
        {"?", "", false},
        {"G?ME.*", "GAME.SNA", true},
        {"G?ME.*", "GME.SNA", false},
        {"*A*B", "XAYAB", true},
        {"*A*B", "XAYABC", false},
        {"A*", "a", true},
        {"**.x", "y.x", true},
        {"\xC3\x89*", "\xC3\x89lan", true},  // bytes beyond ASCII compare exactly
        {"\xC3\xA9*", "\xC3\x89lan", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

TEST(PlatformTest, DirectoryPartOfAPath) {
    struct Case {
        const char* path;
        std::size_t posix;
        std::size_t windows;
    };
    // Each expected value is the length of the directory part, including its last separator. For
    // example, "/home/me/" is 9. On Windows a backslash or a drive colon also ends it, so "a/b\\c"
    // gives 2 on POSIX but 4 on Windows.
    const Case cases[] = {
        {"GAME.SNA", 0, 0},         {"/home/me/*.sna", 9, 9},
        {"games\\*.sna", 0, 6},     {"C:*.SNA", 0, 2},
        {"C:\\snaps\\*.SNA", 0, 9}, {"//server/share/*.sna", 15, 15},
        {"a/b\\c", 2, 4},           {"1:x", 0, 0},  // only a letter names a drive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directory_part_length(c.path), WINDOWS ? c.windows : c.posix) << c.path;
    }
    // The program name starts after "C:\\TOOLS\\" (9) on both systems. After "/usr/bin/" it starts
    // at 9 only on Windows, and at 0 on POSIX.
    EXPECT_EQ(program_name_start("C:\\TOOLS\\MURALIS.EXE"), 9u);
    EXPECT_EQ(program_name_start("/usr/bin/muralis"), WINDOWS ? 9u : 0u);
}

TEST(PlatformTest, DeviceNames) {
    // These must count as devices. Case is ignored, and so are an extension, a space before the
    // dot, or a trailing colon. COM or LPT followed by one digit or by the escaped byte pairs
    // counts, and so does a device as the last path component.
    for (const char* name : {"NUL", "nul.sna", "CON.SNA", "Aux", "PRN .SNA", "com1", "COM9.X.SNA",
                             "LPT0", "CON:", "conin$", "CONOUT$.txt", "CLOCK$", "COM\xC2\xB9",
                             "lpt\xC2\xB3.sna", "dir/NUL.SNA"}) {
        EXPECT_TRUE(names_dos_device(name)) << name;
    }
    // These are not devices: longer names, COM10, a device in a directory component, a prefixed
    // name, the empty name, and an escaped pair that differs by one byte.
    for (const char* name : {"NULL", "CONSOLE.SNA", "COM", "COM10", "LPTX", "AUX1", "NUL/A.SNA",
                             "COM\xC2\xB4", "_NUL", ""}) {
        EXPECT_FALSE(names_dos_device(name)) << name;
    }
}

TEST(PlatformTest, DirectorySearchFindsPlainFilesInByteOrder) {
    TempDir dir;
    for (const char* name : {"b.sna", "A.SNA", "C.sna", ".hidden.sna", "other.txt", "_.SNA"}) {
        write_text(dir.file(name), "x");
    }
    fs::create_directory(dir.file("D.SNA"));
    DirSearch search;
    std::vector<std::string> found;
    // start reports whether a first match exists and next whether another follows; name is read
    // only while that is true.
    for (bool more = search.start(dir.path() + "/*.sna"); more; more = search.next()) {
        found.push_back(search.name());
    }
    // The dot file, the directory D.SNA and other.txt are left out. The order is by byte value,
    // not case-folded: 'A' (0x41) < 'C' (0x43) < '_' (0x5F) < 'b' (0x62).
    EXPECT_EQ(found, (std::vector<std::string>{"A.SNA", "C.sna", "_.SNA", "b.sna"}));
    // directory keeps the pattern's directory part with its trailing slash, ready to join with
    // name.
    EXPECT_EQ(search.directory(), dir.path() + "/");

    // Both no match and a missing directory make start return false.
    EXPECT_FALSE(search.start(dir.path() + "/*.gif"));
    EXPECT_FALSE(search.start(dir.path() + "/missing/*"));
}

TEST(PlatformTest, FileFacts) {
    TempDir dir;
    write_text(dir.file("A.SNA"), "a");
    write_text(dir.file("B.SNA"), "a");
    fs::create_hard_link(dir.file("A.SNA"), dir.file("LINK.SNA"));
    EXPECT_TRUE(path_exists(dir.file("A.SNA")));
    EXPECT_TRUE(path_exists(dir.path()));
    EXPECT_FALSE(path_exists(dir.file("C.SNA")));
    EXPECT_TRUE(is_directory(dir.path()));
    EXPECT_FALSE(is_directory(dir.file("A.SNA")));
    EXPECT_FALSE(is_directory(dir.file("C.SNA")));
    // A hard link and a path through "./" count as the same file; a missing file matches nothing.
    EXPECT_TRUE(same_file(dir.file("A.SNA"), dir.file("LINK.SNA")));
    EXPECT_TRUE(same_file(dir.file("A.SNA"), dir.path() + "/./A.SNA"));
    EXPECT_FALSE(same_file(dir.file("A.SNA"), dir.file("B.SNA")));
    EXPECT_FALSE(same_file(dir.file("A.SNA"), dir.file("C.SNA")));
    // Names ignore case on Windows only.
    EXPECT_EQ(same_file(dir.file("A.SNA"), dir.file("a.sna")), WINDOWS);
}

TEST(PlatformTest, BinaryInputEndOfFileSticks) {
    TempDir dir;
    // Line feed, carriage return and Ctrl-Z are the bytes a text-mode read would translate or stop
    // at.
    write_file(dir.file("F"), {1, 2, 3, 10, 13, 26});
    BinaryInput input;
    ASSERT_TRUE(input.open(dir.file("F").c_str()));
    uint8_t block[8] = {};
    EXPECT_EQ(input.read_block(block, 8), 6u);  // untranslated: CR, LF and Ctrl-Z come as they are
    EXPECT_EQ(block[3], 10);
    EXPECT_EQ(block[4], 13);
    EXPECT_EQ(block[5], 26);
    // Once the end is reached it stays: even after seeking back to 0, read_byte gives -1 and
    // read_block gives 0.
    input.seek(0);
    EXPECT_EQ(input.read_byte(), -1);
    EXPECT_EQ(input.read_block(block, 1), 0u);

    EXPECT_FALSE(input.open(dir.path().c_str()));  // a directory is no file to read
    EXPECT_FALSE(input.open(dir.file("missing").c_str()));
}

TEST(PlatformTest, OutputAndInputAreBinary) {
    TempDir dir;
    std::FILE* out = open_binary_output(dir.file("O").c_str());
    ASSERT_NE(out, nullptr);
    // The file must hold exactly these bytes, with no CR added before the newline.
    std::fputs("a\nb\x1a", out);
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_EQ(read_file(dir.file("O")), (Bytes{'a', '\n', 'b', 0x1A}));

    std::ifstream in;
    std::string reason = "untouched";
    ASSERT_TRUE(open_binary_input(in, dir.file("O").c_str(), reason));
    // On success, open_binary_input leaves reason as it was.
    EXPECT_EQ(reason, "untouched");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "a\nb\x1a");
}

// A failed open tells why in the same words on every system, and a
// directory is refused as a directory, whether the system would open it for
// reading (POSIX) or not (Windows).
TEST(PlatformTest, FailedOpensTellWhy) {
    TempDir dir;
    fs::create_directory(dir.file("D"));
    struct Case {
        const char* name;
        int output_errno;
        const char* input_reason;
    };
    const Case cases[] = {
        {"no/such/O", ENOENT, "No such file or directory"},
        {"D", EISDIR, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        // errno is cleared first so that a stale value cannot make the check pass. Output failures
        // report through errno, input failures through reason.
        errno = 0;
        EXPECT_EQ(open_binary_output(path.c_str()), nullptr);
        EXPECT_EQ(errno, c.output_errno);

        std::ifstream in;
        std::string reason;
        EXPECT_FALSE(open_binary_input(in, path.c_str(), reason));
        EXPECT_FALSE(in.is_open());
        EXPECT_EQ(reason, c.input_reason);
    }
    // Also covers a missing file inside a directory that does exist.
    std::ifstream in;
    std::string reason;
    EXPECT_FALSE(open_binary_input(in, dir.file("missing").c_str(), reason));
    EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
