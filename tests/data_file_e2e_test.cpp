// The data file seen from the command line: it is read before each pattern's
// files, "/d" changes it for the patterns after it, a missing one is reported
// and the run goes on, and its palette sections reach the GIF colour table and
// nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "test_support.h"

namespace {

// The 96 palette values of a data-file section: value i is (i * step + 1) % 64.
std::string palette_values(int step) {
    std::string text;
    for (int i = 0; i < 96; ++i) {
        if (i != 0) text += i % 12 == 0 ? ",\n  " : ",";
        text += std::to_string((i * step + 1) % 64);
    }
    return text + "\n";
}

// The GIF colour table of the default mode-1 snapshot (pens 0 to 3) under the
// palette that palette_values(step) sets; components scale from 6 to 8 bits.
Bytes colour_table(int step) {
    const SnapshotFields fields;
    Bytes table;
    for (int pen = 0; pen < 4; ++pen) {
        for (int component = 0; component < 3; ++component) {
            const int value = (((fields.inks[pen] * 3 + component) * step) + 1) % 64;
            table.push_back(static_cast<uint8_t>(value * 255 / 63));
        }
    }
    return table;
}

constexpr size_t TABLE_START = 13;  // after the header and the logical screen descriptor
constexpr size_t TABLE_SIZE = 12;   // four entries

Bytes table_of(const Bytes& gif) {
    if (gif.size() < TABLE_START + TABLE_SIZE) return {};
    return Bytes(gif.begin() + TABLE_START, gif.begin() + TABLE_START + TABLE_SIZE);
}

// The GIF with its colour table blanked out.
Bytes without_table(Bytes gif) {
    for (size_t i = TABLE_START; i < TABLE_START + TABLE_SIZE && i < gif.size(); ++i) gif[i] = 0;
    return gif;
}

// The progress line and screen report of one conversion of the default
// snapshot; overwrite when the GIF file is there already.
std::string conversion(const std::string& name, bool overwrite = false) {
    return name + ".SNA -> " + name + ".GIF" + (overwrite ? " (overwrite)" : "") +
           "\n"
           "Screen information:\n"
           "scr_mode 1, scr_base=c000, scr_offset=0, overscan=no\n"
           "pixel_p_byte=4, horiz.chars=80, vert.chars=25, raster_p_char=8\n"
           "width=320 (320*1), height=200 (200*1), numcolours=4\n";
}

// A snapshot whose screen uses all four pens.
Bytes game_snapshot() {
    SnapshotFields fields;
    for (int i = 0; i < 16384; ++i) fields.ram[0xC000 + i] = static_cast<uint8_t>(i * 37 + i / 80);
    return make_snapshot(fields);
}

TEST(DataFileEndToEndTest, APaletteSectionChangesOnlyTheColourTable) {
    struct Case {
        const char* option;  // the palette chosen
        int step;            // of the section that palette takes from the data file
    };
    const Case cases[] = {{"/pc", 5}, {"/pg", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempDir plain;
        write_file(plain.file("GAME.SNA"), game_snapshot());
        const RunResult without = run_muralis({c.option, "GAME.SNA"}, plain.path());
        EXPECT_EQ(without.out,
                  banner_with_notice() + "DATA: Using VESTRA.DAT\n" + conversion("GAME") + "\n");
        EXPECT_EQ(without.err, "VESTRA.DAT: No such file or directory\n");
        EXPECT_EQ(without.status, 0);

        TempDir with;
        write_file(with.file("GAME.SNA"), game_snapshot());
        write_text(with.file("VESTRA.DAT"),
                   "; both monitors\nRGB_PAL_COLOUR = " + palette_values(5) +
                       "rgb_pal_green =" + palette_values(7));
        const RunResult run = run_muralis({c.option, "GAME.SNA"}, with.path());
        EXPECT_EQ(run.out, without.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);

        const Bytes before = read_file(plain.file("GAME.GIF"));
        const Bytes after = read_file(with.file("GAME.GIF"));
        EXPECT_EQ(table_of(after), colour_table(c.step));
        EXPECT_NE(table_of(after), table_of(before));
        EXPECT_EQ(without_table(after), without_table(before));
    }
}

TEST(DataFileEndToEndTest, AnOptionBetweenTwoPatternsChangesTheFileForTheSecond) {
    TempDir dir;
    write_file(dir.file("A.SNA"), game_snapshot());
    write_file(dir.file("B.SNA"), game_snapshot());
    write_text(dir.file("VESTRA.DAT"), "RGB_PAL_COLOUR = " + palette_values(5));
    write_text(dir.file("OTHER.DAT"), "FOO\nRGB_PAL_COLOUR = " + palette_values(11));
    const RunResult run = run_muralis({"A.SNA", "/d", "OTHER.DAT", "B.SNA"}, dir.path());
    EXPECT_EQ(run.out, banner_with_notice() + "DATA: Using VESTRA.DAT\n" + conversion("A") +
                           "\n"
                           "DATA: Using OTHER.DAT\n"
                           "Warning: unknown keyword FOO at column 1, line 1\n"
                           "DATA: 1 errors found.\n" +
                           conversion("B") + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(table_of(read_file(dir.file("A.GIF"))), colour_table(5));
    EXPECT_EQ(table_of(read_file(dir.file("B.GIF"))), colour_table(11));
}

TEST(DataFileEndToEndTest, AMissingDataFileIsReportedAndTheRunGoesOn) {
    TempDir dir;
    write_file(dir.file("GAME.SNA"), game_snapshot());
    const std::vector<std::string> args = {"/d", "NOFILE.DAT", "GAME.SNA"};
    const RunResult run = run_muralis(args, dir.path());
    EXPECT_EQ(run.out,
              banner_with_notice() + "DATA: Using NOFILE.DAT\n" + conversion("GAME") + "\n");
    EXPECT_EQ(run.err, "NOFILE.DAT: No such file or directory\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(file_exists(dir.file("GAME.GIF")));

    // The message comes right after the line that names the file.
    const RunResult merged = run_muralis_merged(args, dir.path());
    EXPECT_EQ(merged.out, banner_with_notice() +
                              "DATA: Using NOFILE.DAT\n"
                              "NOFILE.DAT: No such file or directory\n" +
                              conversion("GAME", true) + "\n");
    EXPECT_EQ(merged.status, 0);
}

// A directory is reported like a file that cannot be opened, in the same
// words on every system, never read as an empty file (POSIX would open it).
TEST(DataFileEndToEndTest, ADirectoryAsDataFileIsReported) {
    TempDir dir;
    write_file(dir.file("GAME.SNA"), game_snapshot());
    ASSERT_EQ(mkdir(dir.file("ADIR").c_str(), 0755), 0);
    const RunResult run = run_muralis({"/d", "ADIR", "GAME.SNA"}, dir.path());
    EXPECT_EQ(run.out, banner_with_notice() + "DATA: Using ADIR\n" + conversion("GAME") + "\n");
    EXPECT_EQ(run.err, "ADIR: Is a directory\n");
    EXPECT_EQ(run.status, 0);
}

TEST(DataFileEndToEndTest, EachPatternReadsTheFileAgain) {
    TempDir dir;
    write_file(dir.file("A.SNA"), game_snapshot());
    write_file(dir.file("B.SNA"), game_snapshot());
    write_text(dir.file("VESTRA.DAT"), "RGB_PAL_COLOUR = " + palette_values(5) + "BAR\n");
    const RunResult run = run_muralis({"A.SNA", "B.SNA"}, dir.path());
    const std::string reading =
        "DATA: Using VESTRA.DAT\n"
        "Warning: unknown keyword BAR at column 1, line 9\n"
        "DATA: 1 errors found.\n";
    EXPECT_EQ(run.out, banner_with_notice() + reading + conversion("A") + "\n" + reading +
                           conversion("B") + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(table_of(read_file(dir.file("A.GIF"))), colour_table(5));
    EXPECT_EQ(table_of(read_file(dir.file("B.GIF"))), colour_table(5));
}

}  // namespace
