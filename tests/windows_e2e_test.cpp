// End-to-end runs of the Windows build (MURALIS_TARGET=windows, the binary
// run through wine): what only Windows has. Patterns with backslashes and
// drives, hidden and system files, device names, a file reached through
// another case of its name, names that are not ASCII, short 8.3 aliases.
// Every run compares the whole standard output, standard error and exit
// status, and the GIF bytes. Skipped for the POSIX build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixtures.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Every run names NUL as its data file: the empty device, so each pattern
// reads it with this one line.
const std::string DATA = "DATA: Using NUL\n";

const std::string TINY_REPORT =
    "Screen information:\n"
    "scr_mode 1, scr_base=c000, scr_offset=0, overscan=no\n"
    "pixel_p_byte=4, horiz.chars=2, vert.chars=1, raster_p_char=1\n"
    "width=8 (8*1), height=1 (1*1), numcolours=4\n";

const Bytes TINY_GIF = gif_file(8, 1, COLOUR_4, {0x03, 0x1C, 0x8E, 0x50});

class WindowsE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_windows_binary()) GTEST_SKIP() << "runs against the Windows build only";
    }

    // The directory as the Windows program sees it: wine maps / to Z:.
    static std::string windows_path(const std::string& path) {
        std::string windows = "Z:" + path;
        for (char& c : windows) {
            if (c == '/') c = '\\';
        }
        return windows;
    }

    // Sets DOS attributes (such as "+h") through the system's own attrib.
    static void attrib(const std::string& flag, const std::string& path) {
        const char* wrapper = std::getenv("MURALIS_WRAPPER");
        const std::string command = std::string(wrapper != nullptr ? wrapper : "wine") +
                                    " attrib " + flag + " '" + windows_path(path) + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    TempDir dir;
};

TEST_F(WindowsE2eTest, PatternsWithBackslashesAndDrives) {
    fs::create_directory(dir.file("games"));
    write_file(dir.file("games/G.SNA"), tiny_snapshot());
    const std::string games = windows_path(dir.file("games"));
    const std::string mixed = "Z:" + dir.path() + "/games\\";
    struct Case {
        std::string pattern;
        std::string run_in;  // "" for the test directory, else a subdirectory
        std::string input;   // as the progress line shows it
    };
    const Case cases[] = {
        {"games\\*.sna", "", "games\\G.SNA"},
        {"games\\g.sna", "", "games\\G.SNA"},
        {games + "\\*.SNA", "", games + "\\G.SNA"},
        {mixed + "g.*", "", mixed + "G.SNA"},
        {games.substr(2) + "\\?.SNA", "", games.substr(2) + "\\G.SNA"},
        {"Z:*.SNA", "games", "Z:G.SNA"},
        {"Z:games\\*", "", "Z:games\\G.SNA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string run_dir = c.run_in.empty() ? dir.path() : dir.file(c.run_in);
        RunResult r = run_muralis({"/d", "NUL", c.pattern}, run_dir);
        EXPECT_EQ(r.out,
                  banner_with_notice() + DATA + c.input + " -> G.GIF\n" + TINY_REPORT + "\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        // The GIF goes to the directory the program runs in.
        EXPECT_EQ(read_file(run_dir + "/G.GIF"), TINY_GIF);
        fs::remove(run_dir + "/G.GIF");
    }
}

TEST_F(WindowsE2eTest, HiddenSystemAndDotFilesAreNeverFound) {
    for (const char* name : {"A.SNA", "H.SNA", "S.SNA", "HS.SNA", ".D.SNA"}) {
        write_file(dir.file(name), tiny_snapshot());
    }
    fs::create_directory(dir.file("X.SNA"));
    attrib("+h", dir.file("H.SNA"));
    attrib("+s", dir.file("S.SNA"));
    attrib("+h +s", dir.file("HS.SNA"));
    RunResult r = run_muralis({"/d", "NUL", "*.SNA"}, dir.path());
    EXPECT_EQ(r.out, banner_with_notice() + DATA + "A.SNA -> A.GIF\n" + TINY_REPORT + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir.file("A.GIF")), TINY_GIF);
    for (const char* name : {"H.GIF", "S.GIF", "HS.GIF", "X.GIF"}) {
        EXPECT_FALSE(file_exists(dir.file(name))) << name;
    }
}

// Paths past the classic limit of 260 characters work as on Linux.
TEST_F(WindowsE2eTest, LongPaths) {
    const std::string deep =
        std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" + std::string(100, 'c');
    fs::create_directories(dir.file(std::string(100, 'a') + "/" + std::string(100, 'b') + "/" +
                                    std::string(100, 'c')));
    write_file(dir.file(std::string(100, 'a') + "/" + std::string(100, 'b') + "/" +
                        std::string(100, 'c') + "/G.SNA"),
               tiny_snapshot());
    for (const std::string& directory : {deep, windows_path(dir.path()) + "\\" + deep}) {
        SCOPED_TRACE(directory.size());
        RunResult r = run_muralis({"/d", "NUL", directory + "\\*.SNA"}, dir.path());
        EXPECT_EQ(r.out, banner_with_notice() + DATA + directory + "\\G.SNA -> G.GIF\n" +
                             TINY_REPORT + "\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(read_file(dir.file("G.GIF")), TINY_GIF);
        fs::remove(dir.file("G.GIF"));
    }
}

// An existing GIF is replaced whatever its attributes, as on Linux.
TEST_F(WindowsE2eTest, HiddenGifIsOverwritten) {
    write_file(dir.file("A.SNA"), tiny_snapshot());
    write_text(dir.file("A.GIF"), "an older picture, longer than the new one");
    attrib("+h +s", dir.file("A.GIF"));
    RunResult r = run_muralis({"/d", "NUL", "A.SNA"}, dir.path());
    EXPECT_EQ(r.out,
              banner_with_notice() + DATA + "A.SNA -> A.GIF (overwrite)\n" + TINY_REPORT + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir.file("A.GIF")), TINY_GIF);
}

// A file on disk whose name is a device's is found, but the device is
// never opened in its place.
TEST_F(WindowsE2eTest, DeviceNamesAreNeverOpened) {
    struct Case {
        std::string file;
        std::string pattern;
        std::string input;
    };
    const Case cases[] = {
        {"NUL.SNA", "NUL.SNA", "NUL.SNA"},
        {"con.sna", "*.sna", "con.sna"},
        {"AUX", "AUX", "AUX.SNA"},
        {"COM1.SNA", "com1.sna", "COM1.SNA"},
        {"lpt9.x.sna", "LPT9*", "lpt9.x.sna"},
        {"Prn .SNA", "prn*", "Prn .SNA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir here;
        write_file(here.file(c.file), tiny_snapshot());
        RunResult r = run_muralis({"/d", "NUL", c.pattern}, here.path());
        EXPECT_EQ(r.out, banner_with_notice() + DATA + c.input + " -> ERROR converting " +
                             c.pattern + "\n");
        EXPECT_EQ(r.err, "Cannot open " + c.input + "\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(read_file(here.file(c.file)), tiny_snapshot());
    }
}

// pic.gif is a snapshot; its GIF name PIC.GIF is the same file on a system
// that ignores the case of names.
TEST_F(WindowsE2eTest, SameFileThroughAnotherCaseIsRefused) {
    write_file(dir.file("pic.gif"), tiny_snapshot());
    RunResult r = run_muralis({"/d", "NUL", "pic.gif"}, dir.path());
    EXPECT_EQ(r.out, banner_with_notice() + DATA +
                         "pic.gif -> pic.GIF (overwrite)\nERROR converting pic.gif\n");
    EXPECT_EQ(r.err, "ERROR: GIF file would overwrite the snapshot\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(dir.file("pic.gif")), tiny_snapshot());
}

TEST_F(WindowsE2eTest, NamesThatAreNotAscii) {
    const std::string elan = "\xC3\x89lan";                   // Élan
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
    fs::create_directory(dir.file(japanese));
    write_file(dir.file(elan + ".sna"), tiny_snapshot());
    write_file(dir.file(japanese + "/" + japanese + ".sna"), tiny_snapshot());
    RunResult r = run_muralis({"/d", "NUL", "*.sna", japanese + "\\*"}, dir.path());
    EXPECT_EQ(r.out, banner_with_notice() + DATA + elan + ".sna -> " + elan + ".GIF\n" +
                         TINY_REPORT + "\n" + DATA + japanese + "\\" + japanese + ".sna -> " +
                         japanese + ".GIF\n" + TINY_REPORT + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir.file(elan + ".GIF")), TINY_GIF);
    EXPECT_EQ(read_file(dir.file(japanese + ".GIF")), TINY_GIF);
}

// A long name has a short alias on Windows (LONGFI~1.SNA); a pattern is
// matched against the long name only, so a run finds what it finds on Linux.
TEST_F(WindowsE2eTest, ShortAliasesNeverMatch) {
    write_file(dir.file("LONGFILENAME.SNA"), tiny_snapshot());
    for (const std::string pattern : {"LONGFI~1.SNA", "*~*"}) {
        SCOPED_TRACE(pattern);
        RunResult r = run_muralis({pattern}, dir.path());
        EXPECT_EQ(r.out, banner_with_notice() + "No files " + pattern + " found.\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

}  // namespace
