// End-to-end runs of the muralis binary over good and bad snapshot files:
// every message of the snapshot reader with the run's end that follows it, and
// the screen blocks that a good file yields, seen in the GIF written.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "e2e_fixtures.h"
#include "test_support.h"

namespace {

// One reading of the data file; the test directories hold it empty.
const std::string DATA = "DATA: Using VESTRA.DAT\n";

// Copies tiny_snapshot, sets the low and high size bytes at offsets 107 and 108, then cuts or
// zero-pads the file to length; a length of 108 or less drops size bytes that were just set.
Bytes header_with(std::size_t length, uint8_t size_low, uint8_t size_high) {
    Bytes file = tiny_snapshot();
    file[107] = size_low;
    file[108] = size_high;
    file.resize(length);
    return file;
}

// The tiny screen's picture: pixels 3, 0, 0, 0, 0, 0, 0, 0.
const Bytes TINY_DATA = {0x03, 0x1C, 0x8E, 0x50};

// Builds the four-line screen report printed after a good conversion; the run then prints one more
// blank line after it, as the good-file test expects.
std::string report(const std::string& line2, const std::string& line3, const std::string& line4) {
    return "Screen information:\n" + line2 + "\n" + line3 + "\n" + line4 + "\n";
}

// The tiny screen's geometry as the report gives it: 2 characters of 4 pixels make 8 pixels
// across, in one character row of one raster line.
const std::string TINY_LINE3 = "pixel_p_byte=4, horiz.chars=2, vert.chars=1, raster_p_char=1";
const std::string TINY_LINE4 = "width=8 (8*1), height=1 (1*1), numcolours=4";

// Each bad file S.SNA ends the run at its message; the later argument T.SNA,
// a good snapshot, is never converted.
TEST(SnapshotReaderE2eTest, BadFilesEndTheRun) {
    // Each case has a title for the trace, builds its bytes only when the loop runs it, and gives
    // the exact standard error expected.
    struct Case {
        const char* title;
        std::function<Bytes()> bytes;
        std::string err;
    };
    // File offset of RAM 0xC000, after the 256-byte header: 256 + 0xC000 = 49408.
    const int C000 = 256 + 0xC000;
    // When the high size byte is missing it reads as 255: the 108-byte file keeps the low byte 64,
    // and 64 + 255 × 256 gives the expected 65344KB.
    const Case cases[] = {
        {"signature in lower case",
         [] {
             Bytes b = tiny_snapshot();
             // The same letters in lower case, which must still be rejected.
             b[0] = 'z';
             b[1] = 'k';
             return b;
         },
         "ERROR: Not a Snapshot file.\n"},
        {"signature with other spacing",
         [] {
             Bytes b = tiny_snapshot();
             // Eight characters that differ from the signature only in spacing; the array's
             // terminating NUL is not copied.
             const char other[] = "ZK-SNA  ";
             for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(other[i]);
             return b;
         },
         "ERROR: Not a Snapshot file.\n"},
        {"seven bytes of signature", [] { return header_with(7, 64, 0); },
         "ERROR: Not a Snapshot file.\n"},
        {"empty file", [] { return Bytes(); }, "ERROR: Not a Snapshot file.\n"},
        {"100 bytes: both size bytes missing", [] { return header_with(100, 64, 0); },
         "Snapshot size 65279KB not supported.\n"},
        {"108 bytes: the high size byte missing", [] { return header_with(108, 64, 0); },
         "Snapshot size 65344KB not supported.\n"},
        {"size 0", [] { return header_with(256 + 65536, 0, 0); },
         "Snapshot size 0KB not supported.\n"},
        {"size 65", [] { return header_with(256 + 65536, 65, 0); },
         "Snapshot size 65KB not supported.\n"},
        {"size 256", [] { return header_with(256 + 65536, 0, 1); },
         "Snapshot size 256KB not supported.\n"},
        {"version 0 warns, then the size fails",
         [] {
             // Version byte at offset 16 set to 0: the warning is printed first, then the size of
             // 32KB fails, so both lines appear in that order.
             Bytes b = header_with(256 + 65536, 32, 0);
             b[16] = 0;
             return b;
         },
         "Warning: Version 0 may not be supported correctly!\n"
         "Snapshot size 32KB not supported.\n"},
        {"ends at offset 109", [] { return header_with(109, 64, 0); },
         "ERROR reading snapshot file.\n"},
        {"ends at offset 200", [] { return header_with(200, 64, 0); },
         "ERROR reading snapshot file.\n"},
        {"header only", [] { return header_with(256, 64, 0); }, "ERROR reading snapshot file.\n"},
        {"cut inside the screen page", [=] { return header_with(C000 + 100, 64, 0); },
         "ERROR reading snapshot file.\n"},
        {"one byte short of the screen page", [=] { return header_with(C000 + 16383, 64, 0); },
         "ERROR reading snapshot file.\n"},
        {"cut inside the block after the page",
         [] {
             // The page at 0x4000 fills file offsets 256 + 0x4000 up to 256 + 0x8000; the block
             // after it, at 0x8000, ends one byte short of its 16384 bytes.
             Bytes b = header_with(256 + 0x8000 + 16383, 64, 0);
             b[67 + 12] = 0x10;  // page 0x4000, then 0x8000
             return b;
         },
         "ERROR reading snapshot file.\n"},
        {"version 3 warns, then a short page",
         [] {
             // Only five bytes of the 0x4000 page after a version 3 header: the version warning
             // comes before the read error.
             Bytes b = header_with(256 + 0x4000 + 5, 64, 0);
             b[16] = 3;
             b[67 + 12] = 0x10;
             return b;
         },
         "Warning: Version 3 may not be supported correctly!\n"
         "ERROR reading snapshot file.\n"},
    };
    // Each case gets a fresh directory with an empty VESTRA.DAT, the bad S.SNA and a good T.SNA.
    // The expected output shows the lower-case pattern s*.sna matching S.SNA, and the error line
    // quoting the argument as typed. No GIF for either file shows that the run stops at the first
    // failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        write_text(dir.file("VESTRA.DAT"), "");
        write_file(dir.file("S.SNA"), c.bytes());
        write_file(dir.file("T.SNA"), tiny_snapshot());
        RunResult r = run_muralis({"s*.sna", "T.SNA"}, dir.path());
        EXPECT_EQ(r.out, banner_with_notice() + DATA + "S.SNA -> ERROR converting s*.sna\n");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(file_exists(dir.file("S.GIF")));
        EXPECT_FALSE(file_exists(dir.file("T.GIF")));

        // Both streams in one: the message stands right after the arrow.
        RunResult merged = run_muralis_merged({"S.SNA"}, dir.path());
        // With both streams merged, the reader's message must fall between "S.SNA -> " and the
        // error line, so it is written after the arrow and before the run's own error.
        EXPECT_EQ(merged.out,
                  banner_with_notice() + DATA + "S.SNA -> " + c.err + "ERROR converting S.SNA\n");
    }
}

// An argument with no extension is looked for as GAME.SNA: the file named GAME exists but is not
// taken, and the error names the extended path.
TEST(SnapshotReaderE2eTest, MissingSnapshot) {
    TempDir dir;
    write_text(dir.file("VESTRA.DAT"), "");
    write_file(dir.file("GAME"), tiny_snapshot());
    RunResult r = run_muralis({"GAME"}, dir.path());
    EXPECT_EQ(r.out, banner_with_notice() + DATA + "GAME.SNA -> ERROR converting GAME\n");
    EXPECT_EQ(r.err, "Cannot open GAME.SNA\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(file_exists(dir.file("GAME.GIF")));
}

// Good files: which RAM the reader takes shows in the report and the GIF.
TEST(SnapshotReaderE2eTest, GoodFilesConvert) {
    // change edits the fields tiny_spec gives; err holds only the expected warnings; report and
    // gif must match exactly.
    struct Case {
        const char* title;
        std::function<void(SnapshotFields&)> change;
        std::string err;
        std::string report;
        Bytes gif;
    };
    // With no change, the report places the screen at c000.
    const std::string line2_c000 = "scr_mode 1, scr_base=c000, scr_offset=0, overscan=no";
    const Bytes tiny_gif = gif_file(8, 1, COLOUR_4, TINY_DATA);
    // The marker byte at one screen base, 0xFF at the three others.
    auto page = [](uint8_t r12) {
        // Returns a change for one value of crtc[12], whose bits 4 and 5 pick the page: 0x20 gives
        // (0x20 >> 4) & 3 = 2, so the marker goes to 0x8000 and the GIF shows which page was read.
        return [r12](SnapshotFields& s) {
            for (int base : {0x0000, 0x4000, 0x8000, 0xC000}) s.ram[base] = 0xFF;
            s.ram[((r12 >> 4) & 3) * 0x4000] = 0x88;
            s.crtc[12] = r12;
        };
    };
    // Versions other than 1 and 2 only warn and still convert; 128 KB converts the same as the
    // default.
    const Case cases[] = {
        {"version 1", [](SnapshotFields&) {}, "", report(line2_c000, TINY_LINE3, TINY_LINE4),
         tiny_gif},
        {"version 2", [](SnapshotFields& s) { s.version = 2; }, "",
         report(line2_c000, TINY_LINE3, TINY_LINE4), tiny_gif},
        {"version 0", [](SnapshotFields& s) { s.version = 0; },
         "Warning: Version 0 may not be supported correctly!\n",
         report(line2_c000, TINY_LINE3, TINY_LINE4), tiny_gif},
        {"version 3",
         [](SnapshotFields& s) {
             s.version = 3;
             // Even with every mode value at 3, the report stays at scr_mode 1.
             for (uint8_t& m : s.mode_values) m = 3;
         },
         "Warning: Version 3 may not be supported correctly!\n",
         report(line2_c000, TINY_LINE3, TINY_LINE4), tiny_gif},
        {"version 255", [](SnapshotFields& s) { s.version = 255; },
         "Warning: Version 255 may not be supported correctly!\n",
         report(line2_c000, TINY_LINE3, TINY_LINE4), tiny_gif},
        {"128 KB", [](SnapshotFields& s) { s.memory_kb = 128; }, "",
         report(line2_c000, TINY_LINE3, TINY_LINE4), tiny_gif},
        {"page 0x0000", page(0x00), "",
         report("scr_mode 1, scr_base=0, scr_offset=0, overscan=no", TINY_LINE3, TINY_LINE4),
         tiny_gif},
        {"page 0x4000", page(0x10), "",
         report("scr_mode 1, scr_base=4000, scr_offset=0, overscan=no", TINY_LINE3, TINY_LINE4),
         tiny_gif},
        {"page 0x8000", page(0x20), "",
         report("scr_mode 1, scr_base=8000, scr_offset=0, overscan=no", TINY_LINE3, TINY_LINE4),
         tiny_gif},
        {"page 0xC000", page(0x30), "", report(line2_c000, TINY_LINE3, TINY_LINE4), tiny_gif},
        // Row 0 starts at offset 2046 of the page, row 1 runs on past the page
        // into the next block, which after 0xC000 is RAM 0x0000.
        {"overscan from 0xC000 into RAM 0x0000",
         [](SnapshotFields& s) {
             // Two character rows, with the start offset from registers 12 and 13: the expected
             // 7fe is 2 × 0x3FF, where 0x3FF is (0x3F & 3) << 8 | 0xFF.
             s.crtc[6] = 2;
             s.crtc[12] = 0x3F;
             s.crtc[13] = 0xFF;
             // A zero at the page's start makes a read from offset 0 show in the GIF, and 0xFF at
             // 0x4000 makes a run-on into the wrong block show.
             s.ram[0xC000] = 0;
             s.ram[0xC7FE] = 0x88;
             s.ram[0x0000] = 0x80;
             s.ram[0x4000] = 0xFF;
         },
         "",
         report("scr_mode 1, scr_base=c000, scr_offset=7fe, overscan=yes",
                "pixel_p_byte=4, horiz.chars=2, vert.chars=2, raster_p_char=1",
                "width=8 (8*1), height=2 (2*1), numcolours=4"),
         gif_file(8, 2, COLOUR_4, {0x05, 0x1C, 0x8E, 0x10, 0x89, 0x05})},
        {"inks keep their low 5 bits",
         [](SnapshotFields& s) {
             // Only bits 0 to 4 count: 0x54 & 0x1F = 20 and 0xEB & 0x1F = 11, and the expected
             // colour table's first two entries follow from those values.
             s.inks[0] = 0x54;  // 20
             s.inks[1] = 0xEB;  // 11
         },
         "", report(line2_c000, TINY_LINE3, TINY_LINE4),
         gif_file(8, 1, {0x00, 0x00, 0x00, 0xFA, 0xFA, 0xFA, 0x00, 0x00, 0x00, 0x00, 0xA1, 0xCA},
                  TINY_DATA)},
        // Mode 0: byte 0x88 gives the left pixel pen 3, doubled by the
        // mode's horizontal factor.
        {"mode byte 3 is mode 0", [](SnapshotFields& s) { s.mode = 3; }, "",
         report("scr_mode 0, scr_base=c000, scr_offset=0, overscan=no",
                "pixel_p_byte=2, horiz.chars=2, vert.chars=1, raster_p_char=1",
                "width=8 (4*2), height=1 (1*1), numcolours=16"),
         gif_file(8, 1, COLOUR_16, {0x05, 0x70, 0x0C, 0x40, 0x6B, 0x04})},
        // Mode 2: byte 0x88 sets pixels 0 and 4 to pen 1; each row doubled.
        {"mode 2", [](SnapshotFields& s) { s.mode = 0x82; }, "",
         report("scr_mode 2, scr_base=c000, scr_offset=0, overscan=no",
                "pixel_p_byte=8, horiz.chars=2, vert.chars=1, raster_p_char=1",
                "width=16 (16*1), height=2 (1*2), numcolours=2"),
         gif_file(16, 2, COLOUR_2, {0x07, 0x0C, 0x6E, 0xA7, 0x0B, 0xD9, 0x0C, 0x0B})},
    };
    // Each case starts from tiny_spec and applies its change. It expects the arrow line, the
    // report, a blank line, status 0 and a GIF equal byte for byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        write_text(dir.file("VESTRA.DAT"), "");
        SnapshotFields fields = tiny_spec();
        c.change(fields);
        write_file(dir.file("S.SNA"), make_snapshot(fields));
        RunResult r = run_muralis({"S.SNA"}, dir.path());
        EXPECT_EQ(r.out, banner_with_notice() + DATA + "S.SNA -> S.GIF\n" + c.report + "\n");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(read_file(dir.file("S.GIF")), c.gif);
    }
}

}  // namespace
