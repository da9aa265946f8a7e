// Faults in the input: a snapshot cut off at every possible length, and a
// bad snapshot in the middle of a long batch. Each must end in the reader's
// own message, lose nothing that was converted before it and touch nothing
// after it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console_capture.h"
#include "snapshot/prepare_screen.h"
#include "snapshot/screen_image.h"
#include "snapshot/screen_state.h"
#include "test_support.h"

namespace {

// What the reader prints for a version-3 snapshot of 64 KB with its screen at
// 0x8000 when the file ends after length bytes. A byte past the end reads
// as -1: without the version byte there is no warning, without both size
// bytes the size is 65279, with only the low byte (64) it is 65344; a file
// that holds the size but not the whole of both screen blocks (0x8000 to
// 0xFFFF) fails on the block read; only the whole file loads.
std::string expected_error(std::size_t length) {
    if (length < 8) return "ERROR: Not a Snapshot file.\n";
    std::string err = length > 16 ? "Warning: Version 3 may not be supported correctly!\n" : "";
    if (length < 108) return err + "Snapshot size 65279KB not supported.\n";
    if (length == 108) return err + "Snapshot size 65344KB not supported.\n";
    if (length < 256 + 65536) return err + "ERROR reading snapshot file.\n";
    return err;
}

TEST(FaultTest, SnapshotCutAtEveryLength) {
    SnapshotFields fields;
    fields.version = 3;
    fields.crtc[12] = 0x20;  // screen at 0x8000, the block after it at 0xC000
    std::mt19937 random(12);
    for (uint8_t& byte : fields.ram) byte = static_cast<uint8_t>(random());
    const Bytes full = make_snapshot(fields);
    ASSERT_EQ(full.size(), 256u + 65536u);

    TempDir dir;
    const std::string path = dir.file("CUT.SNA");
    write_file(path, full);
    // The file is cut from its whole length down to nothing, so that no
    // length costs more than a truncation.
    for (std::size_t length = full.size() + 1; length-- > 0;) {
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(length)), 0);
        ScreenImage image(1, 0, 0);
        int result;
        std::string out, err;
        {
            ConsoleCapture console;
            result = prepare_screen(image, path.c_str());
            out = console.out();
            err = console.err();
        }
        const bool whole = length == full.size();
        ASSERT_EQ(result, whole ? 0 : 1) << "length " << length;
        ASSERT_EQ(err, expected_error(length)) << "length " << length;
        ASSERT_EQ(out, "") << "length " << length;
        if (whole) {
            ASSERT_TRUE(std::equal(full.begin() + 256 + 0x8000, full.end(), screen_buffer()));
        }
    }
}

std::string name_of(int i, const char* extension) {
    char name[16];
    std::snprintf(name, sizeof name, "S%03d.%s", i, extension);
    return name;
}

// A small screen, different for every i: the mode (so that the factors'
// defaults change from file to file), the inks and the screen memory.
Bytes batch_snapshot(int i) {
    SnapshotFields fields;
    fields.mode = static_cast<uint8_t>(i % 3);
    fields.crtc[1] = 3;
    fields.crtc[6] = 2;
    fields.crtc[9] = 3;
    for (int pen = 0; pen < 17; ++pen) fields.inks[pen] = static_cast<uint8_t>((i + 5 * pen) % 32);
    std::mt19937 random(static_cast<unsigned>(i));
    for (std::size_t a = 0xC000; a < 0x10000; ++a) fields.ram[a] = static_cast<uint8_t>(random());
    return make_snapshot(fields);
}

// 200 snapshots, S000.SNA to S199.SNA; the 100th, S099.SNA, ends inside its
// screen block. The 99 before it are converted exactly as each is when it is
// converted alone (same GIF bytes, same console lines), then the run stops at
// S099.SNA with the reader's message, and S100.SNA to S199.SNA stay as they
// were, with no GIF.
TEST(FaultTest, BadSnapshotInTheMiddleOfABatch) {
    const int COUNT = 200, BAD = 99;
    std::vector<Bytes> snapshots;
    for (int i = 0; i < COUNT; ++i) snapshots.push_back(batch_snapshot(i));
    snapshots[BAD].resize(256 + 0xC000 + 1000);

    const std::string head = banner_with_notice() + "DATA: Using VESTRA.DAT\n";
    std::vector<Bytes> alone_gifs;
    std::string expected_out = head;
    {
        TempDir alone;
        write_text(alone.file("VESTRA.DAT"), "");
        for (int i = 0; i < BAD; ++i) {
            const std::string sna = name_of(i, "SNA"), gif = name_of(i, "GIF");
            write_file(alone.file(sna), snapshots[i]);
            const RunResult r = run_muralis({sna}, alone.path());
            ASSERT_EQ(r.status, 0) << sna << "\n" << r.err;
            ASSERT_EQ(r.err, "");
            // The run's own head, then this file's lines, then the empty line
            // that ends the pattern.
            ASSERT_EQ(r.out.compare(0, head.size(), head), 0) << r.out;
            ASSERT_EQ(r.out.compare(r.out.size() - 2, 2, "\n\n"), 0) << r.out;
            expected_out += r.out.substr(head.size(), r.out.size() - head.size() - 1);
            alone_gifs.push_back(read_file(alone.file(gif)));
            ASSERT_FALSE(alone_gifs.back().empty());
            std::remove(alone.file(sna).c_str());
            std::remove(alone.file(gif).c_str());
        }
    }
    expected_out += name_of(BAD, "SNA") + " -> ERROR converting *.SNA\n";

    TempDir dir;
    write_text(dir.file("VESTRA.DAT"), "");
    for (int i = 0; i < COUNT; ++i) write_file(dir.file(name_of(i, "SNA")), snapshots[i]);
    const RunResult r = run_muralis({"*.SNA"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR reading snapshot file.\n");
    EXPECT_EQ(r.out, expected_out);
    for (int i = 0; i < COUNT; ++i) {
        const std::string gif = dir.file(name_of(i, "GIF"));
        if (i < BAD) {
            EXPECT_EQ(read_file(gif), alone_gifs[i]) << gif;
        } else {
            EXPECT_FALSE(file_exists(gif)) << gif;
        }
        EXPECT_EQ(read_file(dir.file(name_of(i, "SNA"))), snapshots[i]) << i;
    }
}

}  // namespace
