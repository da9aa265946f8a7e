// End-to-end runs of muralis-thumbnailer: its PNG files against the
// reference thumbnail of the GIF that muralis writes for the same snapshot,
// read with libpng and giflib; every bad input with its status, its one line
// and no file left; the command line; a write that fails; the largest
// screen within a small address space.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "libpng_decode.h"
#include "reference_thumbnail.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The thumbnailer is a Linux program: a run of the end-to-end tests against
// the Windows build of muralis has nothing of it to test.
class ThumbnailerE2eTest : public ::testing::Test {
  protected:
    // Each test in this fixture is skipped when the binary under test is the Windows build.
    void SetUp() override {
        if (testing_windows_binary()) GTEST_SKIP() << "the thumbnailer is not built for Windows";
    }
};

// The CommandLine test expects this line after each usage error, and at the start of the --help
// text.
const std::string USAGE = "Usage: muralis-thumbnailer [-s SIZE] INPUT OUTPUT\n";

// Runs the MURALIS_THUMBNAILER binary with args in dir. With the default RunLimits, no limit is
// set.
RunResult thumbnailer(const std::vector<std::string>& args, const std::string& dir,
                      const RunLimits& limits = RunLimits{}) {
    std::vector<std::string> command{MURALIS_THUMBNAILER};
    command.insert(command.end(), args.begin(), args.end());
    return run_program(command, dir, limits);
}

std::string example(const std::string& name) {
    return std::string(MURALIS_SOURCE_DIR) + "/examples/" + name;
}

// The names in dir, sorted.
std::vector<std::string> listing(const std::string& dir) {
    // Only the file names are kept, sorted, so the tests can compare whole listings and see that
    // no stray or partial file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The reference thumbnail of the picture muralis makes of snapshot with its
// built-in palette and the mode's factors.
RgbPicture expected_thumbnail(const std::string& snapshot, unsigned size) {
    // A fresh directory, so the only GIF in it is the one this run of muralis writes.
    TempDir dir;
    const RunResult run = run_muralis({"/d", "/dev/null", snapshot}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string gif;
    for (const std::string& name : listing(dir.path()))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".GIF") gif = dir.file(name);
    const Decoded picture = giflib_decode_file(gif);
    EXPECT_TRUE(picture.ok) << picture.error;
    return reference_thumbnail(picture, size);
}

void expect_thumbnail(const std::string& png, const RgbPicture& expected) {
    const DecodedPng got = libpng_decode_file(png);
    ASSERT_TRUE(got.ok) << got.error;
    // Colour type 2 is libpng's RGB without alpha.
    EXPECT_EQ(got.colour_type, 2);  // RGB, no alpha
    EXPECT_EQ(got.bit_depth, 8);
    EXPECT_EQ(got.picture.width, expected.width);
    EXPECT_EQ(got.picture.height, expected.height);
    // A mismatch is reported only as "pixels differ" rather than printing both pixel buffers.
    EXPECT_TRUE(got.picture.rgb == expected.rgb) << "pixels differ";
}

TEST_F(ThumbnailerE2eTest, SamplesAsTheConvertersPictureScaledDown) {
    TempDir dir;
    // Every sample is checked at three sizes, and each run overwrites the same thumb.png. The
    // final listing shows that no other file was ever left.
    for (const char* name : {"BARS.SNA", "TEXT.SNA", "FINE.SNA", "WIDE.SNA"}) {
        for (unsigned size : {128u, 256u, 1024u}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
            const std::string out = dir.file("thumb.png");
            const RunResult run =
                thumbnailer({"-s", std::to_string(size), example(name), out}, dir.path());
            // A successful run prints nothing on either stream.
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "");
            expect_thumbnail(out, expected_thumbnail(example(name), size));
        }
    }
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"thumb.png"});
}

TEST_F(ThumbnailerE2eTest, InputByUriOrPathUnderAnyName) {
    TempDir dir;
    // The directory name holds a space and the two UTF-8 bytes of é, and the file name adds #, %
    // and ?. Each of these must be percent-encoded in a URI.
    fs::create_directories(dir.file("my \xc3\xa9 games"));
    const std::string odd = dir.file("my \xc3\xa9 games/Game #1 50%?.snapshot");
    fs::copy_file(example("TEXT.SNA"), odd);
    std::string escaped;
    // Letters, digits, '/' and '.' are kept. Every other byte becomes %XX in upper-case hex: a
    // space becomes %20 and é becomes %C3%A9.
    for (char c : std::string("/my \xc3\xa9 games/Game #1 50%?.snapshot")) {
        const auto byte = static_cast<unsigned char>(c);
        // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
        if (std::isalnum(byte) || c == '/' || c == '.') {
            escaped += c;
        } else {
            char hex[4];
            // Four chars hold '%', two hex digits and the terminating NUL.
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            escaped += hex;
        }
    }
    const RgbPicture expected = expected_thumbnail(example("TEXT.SNA"), 128);
    for (const std::string& input :
         {"file://" + dir.path() + escaped, "file://localhost" + dir.path() + escaped, odd}) {
        SCOPED_TRACE(input);
        const std::string out = dir.file("out.png");
        // The previous output is removed so each input's thumbnail is written afresh.
        fs::remove(out);
        const RunResult run = thumbnailer({"-s", "128", input, out}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        expect_thumbnail(out, expected);
    }
}

// A snapshot of version 3 with its memory stored as is converts; the
// converter's warning about the version is no concern of a thumbnail's.
TEST_F(ThumbnailerE2eTest, VersionThreeUncompressedWithoutWarning) {
    TempDir dir;
    SnapshotFields fields;
    fields.version = 3;
    write_file(dir.file("v3.sna"), make_snapshot(fields));
    // With no -s, the thumbnail is 256 pixels on its longer edge, matching the 256 asked of the
    // reference.
    const RunResult run = thumbnailer({dir.file("v3.sna"), dir.file("v3.png")}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    expect_thumbnail(dir.file("v3.png"), expected_thumbnail(dir.file("v3.sna"), 256));
}

// Each bad input must give status 1, nothing on stdout, exactly one line on stderr with the
// program's prefix, and an empty out directory.
TEST_F(ThumbnailerE2eTest, BadInputsGiveOneLineAndNoFile) {
    TempDir dir;
    fs::create_directory(dir.file("in"));
    fs::create_directory(dir.file("out"));
    // Builds a snapshot from the default fields as change alters them, writes it under in/ and
    // returns its path.
    auto snapshot_with = [&](const std::string& name, auto change) {
        SnapshotFields fields;
        change(fields);
        Bytes bytes = make_snapshot(fields);
        write_file(dir.file("in/" + name), bytes);
        return dir.file("in/" + name);
    };
    const std::string no_signature = dir.file("in/readme.sna");
    write_text(no_signature, "Not a snapshot at all\n");
    const std::string empty = dir.file("in/empty.sna");
    write_text(empty, "");
    const std::string truncated = snapshot_with("short.sna", [](SnapshotFields&) {});
    Bytes cut = read_file(truncated);
    // A full default snapshot cut to 20000 bytes gives the read error rather than the signature
    // error.
    cut.resize(20000);
    write_file(truncated, cut);
    const std::string compressed = snapshot_with("packed.sna", [](SnapshotFields& f) {
        f.version = 3;
        f.memory_kb = 0;
    });
    const std::string narrow =
        snapshot_with("narrow.sna", [](SnapshotFields& f) { f.crtc[1] = 0; });
    const std::string flat = snapshot_with("flat.sna", [](SnapshotFields& f) { f.crtc[6] = 0; });
    const std::string missing = dir.file("in/missing.sna");
    // The input directory itself, which cannot be opened as a snapshot.
    const std::string folder = dir.file("in");

    struct Case {
        std::string input, message;
    } cases[] = {
        {no_signature, "Not a Snapshot file."},
        {empty, "Not a Snapshot file."},
        {truncated, "ERROR reading snapshot file."},
        {compressed, "Snapshot size 0KB not supported."},
        {narrow, "The screen has no picture: it is 0 x 200 pixels."},
        {flat, "The screen has no picture: it is 320 x 0 pixels."},
        {missing, "Cannot open " + missing},
        {folder, "Cannot open " + folder},
        {"file://" + missing, "Cannot open " + missing},
        {"http://example.com/GAME.SNA",
         "http://example.com/GAME.SNA: not a local file: only file:// URIs are read"},
        {"file://elsewhere/GAME.SNA", "file://elsewhere/GAME.SNA: a file URI of another host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Every case writes to the same path in out/, so any leftover file shows up in the listing
        // below.
        const RunResult run = thumbnailer({c.input, dir.file("out/thumb.png")}, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "muralis-thumbnailer: " + c.message + "\n");
        EXPECT_EQ(listing(dir.file("out")), std::vector<std::string>{});
    }
}

// An existing OUTPUT is replaced by a complete thumbnail only.
TEST_F(ThumbnailerE2eTest, ExistingOutputReplacedOnlyByAThumbnail) {
    TempDir dir;
    // Input with no snapshot signature, so the run fails before any output is written.
    write_text(dir.file("bad.sna"), "nothing");
    write_text(dir.file("thumb.png"), "earlier");
    EXPECT_EQ(thumbnailer({dir.file("bad.sna"), dir.file("thumb.png")}, dir.path()).status, 1);
    EXPECT_EQ(read_file(dir.file("thumb.png")), Bytes({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));

    // A write the file system refuses, as on a full disk: the file size
    // limit lets the first bytes through.
    RunLimits small_files;
    // With a 100-byte file size limit, the write fails with "File too large". The check that
    // follows shows that the earlier file is untouched and no partial file is left in the
    // directory.
    small_files.file_size = 100;
    RunResult run =
        thumbnailer({example("FINE.SNA"), dir.file("thumb.png")}, dir.path(), small_files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "muralis-thumbnailer: Cannot write " + dir.file("thumb.png") + ": File too large\n");
    EXPECT_EQ(read_file(dir.file("thumb.png")), Bytes({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"bad.sna", "thumb.png"}));

    // The same run without the limit does replace the file, and the directory still holds only the
    // two names.
    run = thumbnailer({example("FINE.SNA"), dir.file("thumb.png")}, dir.path());
    EXPECT_EQ(run.status, 0);
    expect_thumbnail(dir.file("thumb.png"), expected_thumbnail(example("FINE.SNA"), 256));
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"bad.sna", "thumb.png"}));

    // An OUTPUT in a directory that does not exist is reported as a failure to create the file.
    run = thumbnailer({example("FINE.SNA"), dir.file("no/such/folder/thumb.png")}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "muralis-thumbnailer: Cannot create " +
                           dir.file("no/such/folder/thumb.png") + ": No such file or directory\n");
}

TEST_F(ThumbnailerE2eTest, CommandLine) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{}, 2, "", "muralis-thumbnailer: INPUT and OUTPUT are needed\n" + USAGE},
        {{"-s", "0", example("BARS.SNA"), "t.png"},
         2,
         "",
         "muralis-thumbnailer: SIZE must be a whole number from 1 to 4096\n" + USAGE},
        {{"-q", example("BARS.SNA"), "t.png"},
         2,
         "",
         "muralis-thumbnailer: unknown option -q\n" + USAGE},
        {{"--version"}, 0, "muralis-thumbnailer 1.2\n", ""},
    };
    // Each case compares the exit status and both streams exactly. Usage errors give status 2 with
    // the usage line, and --version gives status 0.
    for (const Case& c : cases) {
        const RunResult run = thumbnailer(c.args, dir.path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    const RunResult help = thumbnailer({"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    // Only the start of the help text is fixed: it must begin with the usage line.
    EXPECT_EQ(help.out.substr(0, USAGE.size()), USAGE);
    EXPECT_EQ(help.err, "");
    // None of these runs creates a file, even those naming t.png.
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{});
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ under AddressSanitizer; Clang reports it through __has_feature.
#define MURALIS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MURALIS_SANITIZED 1
#endif
#endif

// The largest screen with the default factors, mode 2 at 4080 x 8128
// pixels: its pens alone would fill 33 MB, and the thumbnailer makes its
// thumbnail within an address space of 24 MB, shared libraries included.
TEST_F(ThumbnailerE2eTest, LargestScreenInASmallAddressSpace) {
    TempDir dir;
    SnapshotFields fields;
    fields.mode = 2;
    // These CRTC values, in mode 2, give the 4080 x 8128 screen the comment above names. The RAM
    // is filled with pseudo-random bytes from the same LCG as the unit tests.
    fields.crtc[1] = 255;
    fields.crtc[6] = 127;
    fields.crtc[9] = 31;
    uint32_t seed = 7;
    for (uint8_t& byte : fields.ram)
        byte = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    write_file(dir.file("LARGE.SNA"), make_snapshot(fields));
    RunLimits limits;
#ifndef MURALIS_SANITIZED
    // The 24 MiB limit is set only without AddressSanitizer, which maps far more address space for
    // its shadow memory than such a limit allows.
    limits.address_space = 24L << 20;
#endif
    const RunResult run = thumbnailer({"-s", "256", dir.file("LARGE.SNA"), dir.file("large.png")},
                                      dir.path(), limits);
    EXPECT_EQ(run.status, 0) << run.err;
    // The reference thumbnail comes from a run of muralis with no limits.
    expect_thumbnail(dir.file("large.png"), expected_thumbnail(dir.file("LARGE.SNA"), 256));
}

}  // namespace
