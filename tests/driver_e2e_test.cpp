// End-to-end runs of the muralis binary: banner and usage screen, the option
// walk, pattern expansion and file naming, the screen report, GIF export
// failures and the order of the console lines. Every run compares the whole
// standard output, standard error, exit status and the bytes of the GIF files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixtures.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// One reading of the data file. The test directories hold it empty, so a
// reading prints this line and nothing else.
const std::string DATA = "DATA: Using VESTRA.DAT\n";

// A temporary working directory with an empty data file in it.
struct Workspace {
    TempDir dir;
    Workspace() { write_text(dir.file("VESTRA.DAT"), ""); }
    std::string file(const std::string& name) const { return dir.file(name); }
    const std::string& path() const { return dir.path(); }
};

// A whole mode-0 screen of pseudo-random bytes: its GIF data far exceeds
// any output buffer.
Bytes noisy_snapshot() {
    SnapshotFields fields;
    fields.mode = 0;
    uint32_t seed = 12345;
    for (uint8_t& byte : fields.ram) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    return make_snapshot(fields);
}

// The worked example: mode 1 (unless changed), R1 = 40, R6 = 25, R9 = 7,
// R12 = 0x3D, R13 = 0x80, all RAM zero.
Bytes example_snapshot(uint8_t mode) {
    SnapshotFields fields;
    fields.mode = mode;
    fields.crtc[1] = 40;
    fields.crtc[6] = 25;
    fields.crtc[9] = 7;
    fields.crtc[12] = 0x3D;
    fields.crtc[13] = 0x80;
    return make_snapshot(fields);
}

// The LZW data of the tiny screen for the factors a run can give it: screen
// pixel 0 (pen 3) repeated hfactor times, then pen 0 to the end of the row.
Bytes tiny_gif(const Bytes& table, int hfactor = 1, int vfactor = 1) {
    if (vfactor == 2) return gif_file(8, 2, table, {0x05, 0x1C, 0x8E, 0x60, 0x79, 0x05});
    switch (hfactor) {
        case 3:
            return gif_file(24, 1, table, {0x05, 0x9C, 0x81, 0xA9, 0xCB, 0x05});
        case 5:
            return gif_file(40, 1, table, {0x07, 0x9C, 0x0D, 0xA9, 0xCB, 0xED, 0x5E, 0x00});
        default:
            return gif_file(8, 1, table, {0x03, 0x1C, 0x8E, 0x50});
    }
}

std::string tiny_report(int hfactor = 1, int vfactor = 1) {
    return "Screen information:\n"
           "scr_mode 1, scr_base=c000, scr_offset=0, overscan=no\n"
           "pixel_p_byte=4, horiz.chars=2, vert.chars=1, raster_p_char=1\n"
           "width=" +
           std::to_string(8 * hfactor) + " (8*" + std::to_string(hfactor) +
           "), height=" + std::to_string(vfactor) + " (1*" + std::to_string(vfactor) +
           "), numcolours=4\n";
}

std::string usage(const std::string& base) {
    return "Usage: " + base + " [/pc|/pg] [/h n] [/v n] [/d file.dat]  file(s)[.sna]...\n" +
           "\t/pg=palette green, /pc=palette colour (default)\n"
           "\t[/h 1=horizontal factor 1, /v 1=vertical factor 1]\n"
           "\t[/d file.dat  to set data file with colours (VESTRA.DAT)]\n"
           "Examples:\n" +
           base + " test.sna - extract test.gif\n" + base +
           " *.sna    - convert all *.sna to *.gif\n"
           "\n"
           "The Graphics Interchange Format(c) is the Copyright property of CompuServe "
           "Incorporated.\n"
           "GIF(sm) is a Service Mark property of CompuServe Incorporated.\n"
           "\n" +
           base + " is written by the MURALIS authors.\n" +
           "It is free software; the MURALIS authors give no personal or postal address.\n"
           "GIF encoding: the MURALIS LZW encoder, by the MURALIS authors.\n";
}

TEST(DriverE2eTest, NoArgumentsShowsBannerAndUsage) {
    Workspace ws;
    RunResult r = run_muralis({}, ws.path());
    // A POSIX path holds no '\', so the whole path stands as the base name;
    // on Windows the name follows the last separator.
    const std::string base = testing_windows_binary()
                                 ? std::filesystem::path(muralis_binary()).filename().string()
                                 : muralis_binary();
    const std::string banner =
        "MURALIS (v1.2b) - Extract GIF screen from snapshot file\n"
        "(c) 2026 the MURALIS authors, released 12 December 2026\n";
    EXPECT_EQ(r.out, banner + usage(base));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
}

TEST(DriverE2eTest, OptionsAlonePrintBannerAndNotice) {
    Workspace ws;
    RunResult r = run_muralis({"/pg", "/h", "3", "/v", "2", "/d", "OTHER.DAT", "/pc"}, ws.path());
    EXPECT_EQ(r.out, banner_with_notice());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Each case converts A.SNA (the tiny screen) once; the options decide the
// palette in the colour table and the factors in the report and the picture.
TEST(DriverE2eTest, OptionWalk) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
        bool green;
        int hfactor;
        int vfactor;
        std::string data_file = "VESTRA.DAT";
    };
    const Case cases[] = {
        {{"/PG", "A.SNA"}, "", true, 1, 1},
        {{"-pg", "A.SNA"}, "", true, 1, 1},
        {{"/pgreen", "A.SNA"}, "", true, 1, 1},
        {{"/pg", "/pcx", "A.SNA"}, "", false, 1, 1},
        {{"/pg", "/p", "A.SNA"}, "Error: unknown option /p\n", true, 1, 1},
        {{"/px", "A.SNA"}, "Error: unknown option /px\n", false, 1, 1},
        {{"/x", "-", "/", "A.SNA"},
         "Error: unknown option /x\nError: unknown option -\nError: unknown option /\n",
         false,
         1,
         1},
        {{"/h", "3", "/h", "11", "A.SNA"}, "", false, 1, 1},
        {{"/h", "3", "/h", "-1", "A.SNA"}, "", false, 1, 1},
        {{"/h", "3", "/h", "abc", "A.SNA"}, "", false, 1, 1},
        {{"/h", "65541", "A.SNA"}, "", false, 5, 1},
        {{"/help", "3", "A.SNA"}, "", false, 3, 1},
        {{"-H", " +3x", "A.SNA"}, "", false, 3, 1},
        {{"/v", "2", "A.SNA"}, "", false, 1, 2},
        {{"/V", "2", "/v", "0", "A.SNA"}, "", false, 1, 1},
        // Options after the last pattern change nothing.
        {{"A.SNA", "/pg", "/h", "3"}, "", false, 1, 1},
        {{"A.SNA", "/H"}, "Parameter missing after H\n", false, 1, 1},
        {{"/pg", "/v"}, "Parameter missing after v\n", false, 0, 0},
        // d, h and v take the next argument whatever it looks like.
        {{"/h", "3", "/h", "-pg", "A.SNA"}, "", false, 1, 1},
        {{"/v", "/pg", "A.SNA"}, "", false, 1, 1},
        {{"/d", "-pg", "A.SNA"}, "", false, 1, 1, "-pg"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        Workspace ws;
        write_file(ws.file("A.SNA"), tiny_snapshot());
        write_text(ws.file("-pg"), "");  // a data file named by "/d -pg"
        RunResult r = run_muralis(c.args, ws.path());
        std::string out = banner_with_notice();
        if (c.hfactor != 0) {
            out += "DATA: Using " + c.data_file + "\nA.SNA -> A.GIF\n" +
                   tiny_report(c.hfactor, c.vfactor) + "\n";
        }
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 0);
        if (c.hfactor != 0) {
            EXPECT_EQ(read_file(ws.file("A.GIF")),
                      tiny_gif(c.green ? GREEN_4 : COLOUR_4, c.hfactor, c.vfactor));
        } else {
            EXPECT_FALSE(file_exists(ws.file("A.GIF")));
        }
    }
}

// A file to put in the working directory before a run: a snapshot, other
// bytes, or a directory.
struct Entry {
    std::string name;
    enum Kind { SNAPSHOT, JUNK, DIRECTORY, FIFO } kind;
};

// After a run: the file holds the tiny GIF, or does not exist.
struct Outcome {
    std::string name;
    bool written;
};

TEST(DriverE2eTest, PatternsAndNames) {
    struct Case {
        const char* title;
        std::vector<Entry> entries;
        std::vector<std::string> args;
        std::string out;  // after the banner; @ stands for the working directory
        std::string err;
        int status;
        std::vector<Outcome> outcomes;
    };
    const std::string ok = tiny_report();
    const Case cases[] = {
        {"first argument matches nothing",
         {{"A.SNA", Entry::SNAPSHOT}},
         {"*.xyz"},
         "No files *.xyz found.\n",
         "",
         0,
         {{"A.GIF", false}}},
        {"later argument matches nothing",
         {{"A.SNA", Entry::SNAPSHOT}},
         {"/pc", "*.xyz", "nothing*"},
         DATA + "\n" + DATA + "\n",
         "",
         0,
         {{"A.GIF", false}}},
        {"nothing after a conversion",
         {{"A.SNA", Entry::SNAPSHOT}},
         {"a.sna", "*.xyz"},
         DATA + "A.SNA -> A.GIF\n" + ok + "\n" + DATA + "\n",
         "",
         0,
         {{"A.GIF", true}}},
        {"case-insensitive, byte order, hidden files and directories skipped",
         {{"b.sna", Entry::SNAPSHOT},
          {"A.SNA", Entry::SNAPSHOT},
          {"C.Sna", Entry::SNAPSHOT},
          {".hidden.sna", Entry::JUNK},
          {"D.SNA", Entry::DIRECTORY}},
         {"*.SNA"},
         DATA + "A.SNA -> A.GIF\n" + ok + "C.Sna -> C.GIF\n" + ok + "b.sna -> b.GIF\n" + ok + "\n",
         "",
         0,
         {{"A.GIF", true}, {"C.GIF", true}, {"b.GIF", true}, {".GIF", false}, {"D.GIF", false}}},
        {"question mark matches one character",
         {{"A1.SNA", Entry::SNAPSHOT}, {"A12.SNA", Entry::SNAPSHOT}},
         {"a?.sna"},
         DATA + "A1.SNA -> A1.GIF\n" + ok + "\n",
         "",
         0,
         {{"A1.GIF", true}, {"A12.GIF", false}}},
        {"a name without a dot opens NAME.SNA",
         {{"GAME", Entry::JUNK}, {"GAME.SNA", Entry::SNAPSHOT}},
         {"game"},
         DATA + "GAME.SNA -> GAME.GIF\n" + ok + "\n",
         "",
         0,
         {{"GAME.GIF", true}}},
        {"a name without a dot and no NAME.SNA",
         {{"GAME", Entry::SNAPSHOT}, {"LATER.SNA", Entry::SNAPSHOT}},
         {"GAME", "LATER.SNA"},
         DATA + "GAME.SNA -> ERROR converting GAME\n",
         "Cannot open GAME.SNA\n",
         1,
         {{"GAME.GIF", false}, {"LATER.GIF", false}}},
        // Only a regular file is read as a snapshot; a FIFO must not stall the run.
        {"NAME.SNA is a directory",
         {{"GAME", Entry::SNAPSHOT}, {"GAME.SNA", Entry::DIRECTORY}},
         {"GAM?"},
         DATA + "GAME.SNA -> ERROR converting GAM?\n",
         "Cannot open GAME.SNA\n",
         1,
         {{"GAME.GIF", false}}},
        {"NAME.SNA is a FIFO",
         {{"GAME", Entry::SNAPSHOT}, {"GAME.SNA", Entry::FIFO}},
         {"GAM?"},
         DATA + "GAME.SNA -> ERROR converting GAM?\n",
         "Cannot open GAME.SNA\n",
         1,
         {{"GAME.GIF", false}}},
        {"several dots: the GIF name ends at the first",
         {{"my.game.v2.sna", Entry::SNAPSHOT}},
         {"MY.*"},
         DATA + "my.game.v2.sna -> my.GIF\n" + ok + "\n",
         "",
         0,
         {{"my.GIF", true}}},
        {"an absolute pattern reads from its directory and writes here",
         {{"sub", Entry::DIRECTORY}, {"sub/X.SNA", Entry::SNAPSHOT}, {"sub/NOEXT", Entry::JUNK}},
         {"@/sub/*.sna"},
         DATA + "@/sub/X.SNA -> X.GIF\n" + ok + "\n",
         "",
         0,
         {{"X.GIF", true}, {"sub/X.GIF", false}}},
        {"an absolute pattern, name without a dot",
         {{"sub.d", Entry::DIRECTORY},
          {"sub.d/NOEXT", Entry::JUNK},
          {"NOEXT.SNA", Entry::SNAPSHOT}},
         {"@/sub.d/noext"},
         DATA + "@/sub.d/NOEXT.SNA -> ERROR converting @/sub.d/noext\n",
         "Cannot open @/sub.d/NOEXT.SNA\n",
         1,
         {{"NOEXT.GIF", false}}},
        {"a relative directory part",
         {{"sub", Entry::DIRECTORY}, {"sub/X.SNA", Entry::SNAPSHOT}},
         {"sub/x.*"},
         DATA + "sub/X.SNA -> X.GIF\n" + ok + "\n",
         "",
         0,
         {{"X.GIF", true}, {"sub/X.GIF", false}}},
        {"an existing GIF is overwritten",
         {{"A.SNA", Entry::SNAPSHOT}, {"A.GIF", Entry::JUNK}},
         {"A.SNA"},
         DATA + "A.SNA -> A.GIF (overwrite)\n" + ok + "\n",
         "",
         0,
         {{"A.GIF", true}}},
        {"a bad file stops the pattern and the run",
         {{"A.SNA", Entry::SNAPSHOT},
          {"B.SNA", Entry::JUNK},
          {"C.SNA", Entry::SNAPSHOT},
          {"Z.SNP", Entry::SNAPSHOT}},
         {"*.SNA", "Z.SNP"},
         DATA + "A.SNA -> A.GIF\n" + ok + "B.SNA -> ERROR converting *.SNA\n",
         "ERROR: Not a Snapshot file.\n",
         1,
         {{"A.GIF", true}, {"B.GIF", false}, {"C.GIF", false}, {"Z.GIF", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Workspace ws;
        auto here = [&](std::string text) {
            for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
                text.replace(at, 1, ws.path());
            }
            return text;
        };
        for (const Entry& e : c.entries) {
            if (e.kind == Entry::DIRECTORY) fs::create_directory(ws.file(e.name));
            if (e.kind == Entry::SNAPSHOT) write_file(ws.file(e.name), tiny_snapshot());
            if (e.kind == Entry::JUNK) write_text(ws.file(e.name), "not a snapshot\n");
            if (e.kind == Entry::FIFO) {
                ASSERT_EQ(mkfifo(ws.file(e.name).c_str(), 0644), 0);
            }
        }
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(here(a));
        RunResult r = run_muralis(args, ws.path());
        EXPECT_EQ(r.out, banner_with_notice() + here(c.out));
        EXPECT_EQ(r.err, here(c.err));
        EXPECT_EQ(r.status, c.status);
        for (const Outcome& o : c.outcomes) {
            SCOPED_TRACE(o.name);
            if (o.written) {
                EXPECT_EQ(read_file(ws.file(o.name)), tiny_gif(COLOUR_4));
            } else {
                EXPECT_FALSE(file_exists(ws.file(o.name)));
            }
        }
    }
}

// The worked example in every mode, and with an explicit horizontal factor.
TEST(DriverE2eTest, ScreenReport) {
    struct Case {
        uint8_t mode;
        std::vector<std::string> options;
        std::string lines;  // report lines 2 to 4
        int width, height;
        const Bytes& table;
    };
    const Case cases[] = {
        {1,
         {},
         "scr_mode 1, scr_base=c000, scr_offset=300, overscan=yes\n"
         "pixel_p_byte=4, horiz.chars=80, vert.chars=25, raster_p_char=8\n"
         "width=320 (320*1), height=200 (200*1), numcolours=4\n",
         320,
         200,
         COLOUR_4},
        {0,
         {},
         "scr_mode 0, scr_base=c000, scr_offset=300, overscan=yes\n"
         "pixel_p_byte=2, horiz.chars=80, vert.chars=25, raster_p_char=8\n"
         "width=320 (160*2), height=200 (200*1), numcolours=16\n",
         320,
         200,
         COLOUR_16},
        {2,
         {},
         "scr_mode 2, scr_base=c000, scr_offset=300, overscan=yes\n"
         "pixel_p_byte=8, horiz.chars=80, vert.chars=25, raster_p_char=8\n"
         "width=640 (640*1), height=400 (200*2), numcolours=2\n",
         640,
         400,
         COLOUR_2},
        {1,
         {"/h", "3"},
         "scr_mode 1, scr_base=c000, scr_offset=300, overscan=yes\n"
         "pixel_p_byte=4, horiz.chars=80, vert.chars=25, raster_p_char=8\n"
         "width=960 (320*3), height=200 (200*1), numcolours=4\n",
         960,
         200,
         COLOUR_4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << int{c.mode} << " options " << c.options.size());
        Workspace ws;
        write_file(ws.file("EXAMPLE.SNA"), example_snapshot(c.mode));
        std::vector<std::string> args = c.options;
        args.push_back("EXAMPLE.SNA");
        RunResult r = run_muralis(args, ws.path());
        EXPECT_EQ(r.out, banner_with_notice() + DATA +
                             "EXAMPLE.SNA -> EXAMPLE.GIF\n"
                             "Screen information:\n" +
                             c.lines + "\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        // The RAM is all zero, so only the head and the end of the file are
        // fixed here; the pixel data is the LZW encoder's own business.
        Bytes gif = read_file(ws.file("EXAMPLE.GIF"));
        Bytes head = gif_head(c.width, c.height, c.table);
        ASSERT_GT(gif.size(), head.size() + 2);
        EXPECT_EQ(Bytes(gif.begin(), gif.begin() + static_cast<long>(head.size())), head);
        EXPECT_EQ(Bytes(gif.end() - 2, gif.end()), (Bytes{0x00, 0x3B}));
    }
}

// Only scr_base and scr_offset are hexadecimal; the next file's report, and
// its mode defaults, start afresh.
TEST(DriverE2eTest, SecondReportStaysDecimal) {
    Workspace ws;
    write_file(ws.file("A.SNA"), example_snapshot(0));
    write_file(ws.file("B.SNA"), example_snapshot(2));
    RunResult r = run_muralis({"*.SNA"}, ws.path());
    EXPECT_EQ(r.out, banner_with_notice() + DATA +
                         "A.SNA -> A.GIF\n"
                         "Screen information:\n"
                         "scr_mode 0, scr_base=c000, scr_offset=300, "
                         "overscan=yes\n"
                         "pixel_p_byte=2, horiz.chars=80, vert.chars=25, "
                         "raster_p_char=8\n"
                         "width=320 (160*2), height=200 (200*1), "
                         "numcolours=16\n"
                         "B.SNA -> B.GIF\n"
                         "Screen information:\n"
                         "scr_mode 2, scr_base=c000, scr_offset=300, "
                         "overscan=yes\n"
                         "pixel_p_byte=8, horiz.chars=80, vert.chars=25, "
                         "raster_p_char=8\n"
                         "width=640 (640*1), height=400 (200*2), "
                         "numcolours=2\n"
                         "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The widest pictures pass 32767 pixels: mode 2 with R1 = 255 and /h 10 is
// 40800 pixels wide. The report, the screen descriptor and the image
// descriptor carry the width unsigned, and giflib reads back every pixel.
TEST(DriverE2eTest, PictureWiderThan32767Pixels) {
    SnapshotFields fields;
    fields.mode = 2;
    fields.crtc[1] = 255;  // 510 bytes a raster line
    fields.crtc[6] = 1;
    fields.crtc[9] = 4;  // 5 raster lines
    // Raster line n of the one character row: 510 bytes at 0xC000 + n * 2048.
    for (unsigned line = 0; line < 5; ++line)
        for (unsigned column = 0; column < 510; ++column)
            fields.ram[0xC000 + line * 2048 + column] =
                static_cast<uint8_t>(column * 37 + line * 101);
    Workspace ws;
    write_file(ws.file("WIDE.SNA"), make_snapshot(fields));
    RunResult r = run_muralis({"/h", "10", "WIDE.SNA"}, ws.path());
    EXPECT_EQ(r.out, banner_with_notice() + DATA +
                         "WIDE.SNA -> WIDE.GIF\n"
                         "Screen information:\n"
                         "scr_mode 2, scr_base=c000, scr_offset=0, overscan=no\n"
                         "pixel_p_byte=8, horiz.chars=510, vert.chars=1, raster_p_char=5\n"
                         "width=40800 (4080*10), height=10 (5*2), numcolours=2\n"
                         "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);

    // 40800 is 0x9F60: the screen descriptor's width bytes 60 9F.
    const Bytes gif = read_file(ws.file("WIDE.GIF"));
    const Bytes head = gif_head(40800, 10, COLOUR_2);
    ASSERT_GT(gif.size(), head.size() + 2);
    EXPECT_EQ(Bytes(gif.begin() + 6, gif.begin() + 10), (Bytes{0x60, 0x9F, 0x0A, 0x00}));
    EXPECT_EQ(Bytes(gif.begin(), gif.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(Bytes(gif.end() - 2, gif.end()), (Bytes{0x00, 0x3B}));

    // Output pixel x of rows 2n and 2n + 1 repeats screen pixel x / 10 of
    // raster line n, bit 7 - (x / 10) % 8 of its column byte.
    const Decoded decoded = giflib_decode_file(ws.file("WIDE.GIF"));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.width, 40800);
    ASSERT_EQ(decoded.height, 10);
    for (int y = 0; y < 10; ++y) {
        std::vector<int> row(decoded.pixels.begin() + y * 40800,
                             decoded.pixels.begin() + (y + 1) * 40800);
        std::vector<int> expected(40800);
        for (unsigned x = 0; x < 40800; ++x) {
            const unsigned xs = x / 10;
            const uint8_t b = fields.ram[0xC000 + static_cast<unsigned>(y / 2) * 2048 + xs / 8];
            expected[x] = (b >> (7 - xs % 8)) & 1;
        }
        EXPECT_EQ(row, expected) << "row " << y;
    }
}

// Every case converts A.SNA, the tiny screen, and fails at the GIF file.
TEST(DriverE2eTest, GifFileFailures) {
    struct Case {
        const char* title;
        void (*prepare)(const Workspace& ws);
        std::string pattern;
        std::string out;  // after the banner
        std::string err;
        bool noisy = false;
        bool posix_only = false;  // /dev/full has no counterpart on Windows
    };
    const std::string ok = tiny_report();
    const Case cases[] = {
        // A directory opens for reading here, so the name counts as existing.
        {"a directory of the GIF's name",
         [](const Workspace& ws) { fs::create_directory(ws.file("A.GIF")); }, "A.SNA",
         "A.SNA -> A.GIF (overwrite)\n" + ok + "ERROR converting A.SNA\n",
         "ERROR: Cannot create GIF file\n"},
        {"a snapshot named like its GIF",
         [](const Workspace& ws) { fs::rename(ws.file("A.SNA"), ws.file("A.GIF")); }, "A.GIF",
         "A.GIF -> A.GIF (overwrite)\nERROR converting A.GIF\n",
         "ERROR: GIF file would overwrite the snapshot\n"},
        {"the GIF name a hard link to the snapshot",
         [](const Workspace& ws) { fs::create_hard_link(ws.file("A.SNA"), ws.file("A.GIF")); },
         "A.SNA", "A.SNA -> A.GIF (overwrite)\nERROR converting A.SNA\n",
         "ERROR: GIF file would overwrite the snapshot\n"},
        {"the GIF name a symbolic link to the snapshot",
         [](const Workspace& ws) { fs::create_symlink("A.SNA", ws.file("A.GIF")); }, "A.SNA",
         "A.SNA -> A.GIF (overwrite)\nERROR converting A.SNA\n",
         "ERROR: GIF file would overwrite the snapshot\n"},
        {"a full disk",
         [](const Workspace& ws) { fs::create_symlink("/dev/full", ws.file("A.GIF")); }, "A.SNA",
         "A.SNA -> A.GIF (overwrite)\n" + ok + "ERROR converting A.SNA\n",
         "ERROR: Writing to GIF file\n", false, true},
        // The image data fails first, then the end of the file.
        {"a full disk under a large picture",
         [](const Workspace& ws) { fs::create_symlink("/dev/full", ws.file("A.GIF")); }, "A.SNA",
         "A.SNA -> A.GIF (overwrite)\n"
         "Screen information:\n"
         "scr_mode 0, scr_base=c000, scr_offset=0, overscan=no\n"
         "pixel_p_byte=2, horiz.chars=80, vert.chars=25, raster_p_char=8\n"
         "width=320 (160*2), height=200 (200*1), numcolours=16\n"
         "ERROR converting A.SNA\n",
         "ERROR: Writing to GIF file\nERROR: Writing to GIF file\n", true, true},
    };
    for (const Case& c : cases) {
        if (c.posix_only && testing_windows_binary()) continue;
        SCOPED_TRACE(c.title);
        Workspace ws;
        const Bytes snapshot = c.noisy ? noisy_snapshot() : tiny_snapshot();
        write_file(ws.file("A.SNA"), snapshot);
        write_file(ws.file("B.SNA"), tiny_snapshot());
        c.prepare(ws);
        RunResult r = run_muralis({c.pattern, "B.SNA"}, ws.path());
        EXPECT_EQ(r.out, banner_with_notice() + DATA + c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 1);
        // The input survives whole, and the run ended before B.SNA.
        EXPECT_EQ(read_file(ws.file(c.pattern)), snapshot);
        EXPECT_FALSE(file_exists(ws.file("B.GIF")));
    }
}

// Standard error is flushed in step with standard output, so one stream shows
// the lines in the order they were produced.
TEST(DriverE2eTest, MergedOutputKeepsOrder) {
    struct Case {
        const char* title;
        std::vector<std::string> args;
        std::string out;  // after the banner
    };
    const Case cases[] = {
        {"option errors between conversions, then a bad snapshot",
         {"/x", "A.SNA", "/y", "BAD.SNA", "A.SNA"},
         "Error: unknown option /x\n" + DATA + "A.SNA -> A.GIF\n" + tiny_report() +
             "\nError: unknown option /y\n" + DATA +
             "BAD.SNA -> ERROR: Not a Snapshot file.\nERROR converting BAD.SNA\n"},
        {"a GIF that cannot be created",
         {"GIFDIR.SNA"},
         DATA + "GIFDIR.SNA -> GIFDIR.GIF (overwrite)\n" + tiny_report() +
             "ERROR: Cannot create GIF file\nERROR converting GIFDIR.SNA\n"},
        {"a warning inside the progress line",
         {"V3.SNA"},
         DATA + "V3.SNA -> Warning: Version 3 may not be supported correctly!\nV3.GIF\n" +
             tiny_report() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Workspace ws;
        write_file(ws.file("A.SNA"), tiny_snapshot());
        write_file(ws.file("GIFDIR.SNA"), tiny_snapshot());
        fs::create_directory(ws.file("GIFDIR.GIF"));
        write_text(ws.file("BAD.SNA"), "ZK - SN");
        SnapshotFields v3 = tiny_spec();
        v3.version = 3;
        write_file(ws.file("V3.SNA"), make_snapshot(v3));
        RunResult r = run_muralis_merged(c.args, ws.path());
        EXPECT_EQ(r.out, banner_with_notice() + c.out);
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
