// The data-file parser through small files: the printed lines, the counted
// warnings, and which palettes a reading replaces.
#include "datafile/data_file_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console_capture.h"
#include "datafile/data_file_name.h"
#include "datafile/keyword_table.h"
#include "snapshot/palette.h"
#include "test_support.h"

namespace {

// "first, first + 1, ..." : count values joined by commas, none after the last.
std::string value_list(int count, int first = 0) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i != 0) text += ",";
        // Values wrap at 64, the range of a 6-bit component: value_list(3, 62) gives "62,63,0".
        text += std::to_string((first + i) % 64);
    }
    return text;
}

// The 96 bytes that value_list(96, first) sets.
RgbPalette palette_of(int first) {
    RgbPalette palette;
    // Walks the palette as 96 consecutive bytes, red, green and blue of each of 32 entries in
    // turn, the order in which a data-file section lists them.
    uint8_t* bytes = &palette.entry[0].red;
    for (int i = 0; i < 96; ++i) bytes[i] = static_cast<uint8_t>((first + i) % 64);
    return palette;
}

// Compares raw bytes, so a difference in any component of any entry fails.
bool same(const RgbPalette& a, const RgbPalette& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What one construction of a DataFileReader left: the captured standard output and standard error,
// and its error count.
struct Reading {
    std::string out;
    std::string err;
    int16_t errors;
};

// Each test runs in its own directory and leaves the palettes, the working
// directory and the stored name as it found them.
class DataFileReaderTest : public ::testing::Test {
  protected:
    // Saves everything the reader can change before moving into the test's own directory, so a
    // relative name such as VESTRA.DAT resolves inside dir_.
    void SetUp() override {
        saved_green_ = palette_green();
        saved_colour_ = palette_colour();
        saved_cwd_ = std::filesystem::current_path();
        // A null name means none was stored; the name is copied into a std::string so that later
        // set_data_file_name calls cannot alter the saved copy, and TearDown clears instead of
        // setting when there was none.
        had_name_ = data_file_name() != nullptr;
        if (had_name_) saved_name_ = data_file_name();
        std::filesystem::current_path(dir_.path());
    }
    // The working directory goes back before the fixture, and with it dir_, is destroyed.
    void TearDown() override {
        restore_palettes();
        std::filesystem::current_path(saved_cwd_);
        if (had_name_)
            set_data_file_name(saved_name_.c_str());
        else
            clear_data_file_name();
    }

    // Constructs a reader for the name with both console streams captured.
    static Reading read(const char* name) {
        // A null argument clears the stored name, so the reader falls back to its default file.
        if (name != nullptr)
            set_data_file_name(name);
        else
            clear_data_file_name();
        // The capture is built before the reader, so the "Using" line and the warnings printed
        // while the file is read land in it.
        ConsoleCapture console;
        int16_t errors;
        {
            // The file is read during construction, so the count is taken inside the block; the
            // block ends the reader while the capture still lives, so anything printed on
            // destruction is captured too.
            DataFileReader reader;
            errors = reader.errors;
        }
        return {console.out(), console.err(), errors};
    }

    TempDir dir_;
    // Index 0 takes the green palette and 1 the colour one, each given as its 96 raw bytes.
    void restore_palettes() {
        set_palette(0, reinterpret_cast<const uint8_t*>(&saved_green_));
        set_palette(1, reinterpret_cast<const uint8_t*>(&saved_colour_));
    }

    bool had_name_ = false;
    std::string saved_name_;
    RgbPalette saved_green_;
    RgbPalette saved_colour_;
    std::filesystem::path saved_cwd_;
};

// Each case writes one data file and checks the printed lines, the returned count and both
// palettes afterwards.
TEST_F(DataFileReaderTest, StatementsWarningsAndPalettes) {
    const std::string using_line = "DATA: Using VESTRA.DAT\n";
    const std::string green = "RGB_PAL_GREEN = " + value_list(96, 1) + "\n";
    const std::string colour = "RGB_PAL_COLOUR = " + value_list(96, 2) + "\n";
    const RgbPalette new_green = palette_of(1);
    const RgbPalette new_colour = palette_of(2);
    const RgbPalette zeros{};
    // The colour line below writes 256 and &1FF in the places of palette_of(2)'s bytes 5 and 6;
    // they arrive as 0 and 255, so values are cut to a byte, not refused.
    RgbPalette notations = palette_of(2);
    notations.entry[1].blue = 0;   // 256
    notations.entry[2].red = 255;  // &1FF

    std::string forty_unknown;
    std::string thirty_two_warnings;
    for (int i = 1; i <= 40; ++i) forty_unknown += "FOO = 1\n";
    // Forty unknown keywords but only 32 warnings: both the printed warnings and the count stop at
    // 32.
    for (int i = 1; i <= 32; ++i) {
        thirty_two_warnings +=
            "Warning: unknown keyword FOO at column 1, line " + std::to_string(i) + "\n";
    }

    // "RGB_PAL_COLOUR = " takes 17 columns, so the first '&' is at column 18 and each later one
    // two columns on; each lone '&' reads as 0 with a warning, leaving an all-zero colour palette.
    std::string lone_ampersands = "RGB_PAL_COLOUR = &";
    std::string no_numbers;
    for (int i = 0; i < 96; ++i) {
        if (i != 0) lone_ampersands += ",&";
        no_numbers += "Warning: no number at column " + std::to_string(18 + 2 * i) + ", line 1\n";
    }
    lone_ampersands += "\n" + green;

    // The 96th value ends this string, so a comma placed right after it stands at column size() +
    // 1; the complete colour palette is still kept.
    const std::string colour_then_comma = "RGB_PAL_COLOUR = " + value_list(96, 2);
    // Each key table takes 468 values, and its values may start on the line after its name;
    // reading the tables replaces no palette, and the green statement after them still applies.
    const std::string keytabs = "KEYTAB_UK = " + value_list(468) +
                                "\nkeytab_gr=" + value_list(468) + "\nKEYTAB_FR =\n" +
                                value_list(468) + "\nKEYTAB_SP = " + value_list(468) + "\n";
    const std::string unterminated = "\"abc\n" + green + "FOO\n";

    struct Case {
        const char* what;
        std::string file;
        std::string out;
        int16_t errors;
        const RgbPalette* green;   // the palettes expected afterwards,
        const RgbPalette* colour;  // null for unchanged
    };
    // In the three-line example, "RGB_PAL_GREEN = 1, 2 3" puts the 3 at column 22, where a comma
    // is expected, so the short green palette is reported there and not stored.
    const Case cases[] = {
        {"the three-line example", "; test\nPALETTE = 1\nRGB_PAL_GREEN = 1, 2 3\n",
         using_line + "Warning: unknown keyword PALETTE at column 1, line 2\n"
                      "Warning: (RGB_PAL_GREEN) ',' expected at column 22, line 3\n"
                      "DATA: 2 errors found.\n",
         2, nullptr, nullptr},
        {"empty file", "", using_line, 0, nullptr, nullptr},
        {"comments only", "; one\n\n  ; two", using_line, 0, nullptr, nullptr},
        {"both palettes, lower case, every notation, spread over lines",
         "; palettes\nrgb_pal_green = " + value_list(48, 1) + ",\n  ; halfway\n" +
             value_list(48, 49) + "\n" + "Rgb_Pal_Colour=%10,&3,0x4,0X05,6,256,&1FF," +
             value_list(89, 9) + "\n",
         using_line, 0, &new_green, &notations},
        {"forty unknown keywords", forty_unknown,
         using_line + thirty_two_warnings + "DATA: 32 errors found.\n", 32, nullptr, nullptr},
        {"NO TOKEN is no keyword", "NO TOKEN = 1\n",
         using_line + "Warning: unknown keyword NO at column 1, line 1\nDATA: 1 errors found.\n", 1,
         nullptr, nullptr},
        {"a palette one value short, then statements and lone values",
         "RGB_PAL_GREEN = " + value_list(95, 1) + "\n" + colour + "1,2\n3\n",
         using_line + "Warning: (RGB_PAL_GREEN) ',' expected at column 1, line 2\n"
                      "Warning: no keyword at column 1, line 3\n"
                      "Warning: no keyword at column 1, line 4\n"
                      "DATA: 3 errors found.\n",
         3, nullptr, nullptr},
        {"a palette one value short with a comma after the 95th",
         "RGB_PAL_GREEN = " + value_list(95, 1) + ",\n" + colour,
         using_line + "Warning: (RGB_PAL_GREEN) not a value at column 1, line 2\n"
                      "DATA: 1 errors found.\n",
         1, nullptr, nullptr},
        {"a comma after the 96th value", colour_then_comma + ", " + green,
         using_line + "Warning: no keyword at column " +
             std::to_string(colour_then_comma.size() + 1) + ", line 1\nDATA: 1 errors found.\n",
         1, nullptr, &new_colour},
        {"a keyword without '='", "RGB_PAL_GREEN 1, 2\n" + green,
         using_line + "Warning: '=' expected at column 15, line 1\n"
                      "Warning: no keyword at column 16, line 1\n"
                      "DATA: 2 errors found.\n",
         2, &new_green, nullptr},
        {"a string without its closing quote", unterminated,
         using_line + "Warning: string terminator '\"' missing at column 1, line 1\n"
                      "Warning: no keyword at column 1, line 2\n"
                      "Warning: unknown keyword FOO at column 1, line 3\n"
                      "DATA: 3 errors found.\n",
         3, nullptr, nullptr},
        {"96 lone '&' values", lone_ampersands,
         using_line + no_numbers + "DATA: 96 errors found.\n", 96, nullptr, &zeros},
        {"key tables of 468 values", keytabs + green, using_line, 0, &new_green, nullptr},
        {"a key table one value short", "KEYTAB_SP = " + value_list(467) + "\n" + green + colour,
         using_line + "Warning: (KEYTAB_SP) ',' expected at column 1, line 2\n"
                      "DATA: 1 errors found.\n",
         1, nullptr, &new_colour},
        {"a value that is no number", "RGB_PAL_COLOUR = 1, \"2\"\n" + green,
         using_line + "Warning: (RGB_PAL_COLOUR) not a value at column 21, line 1\n"
                      "DATA: 1 errors found.\n",
         1, &new_green, nullptr},
        {"binary bytes, NUL and Ctrl-Z",
         [] {
             std::string bytes;
             for (int repeat = 0; repeat < 4; ++repeat) {
                 for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
             }
             return bytes;
         }(),
         using_line + "Warning: no keyword at column 1, line 1\n"
                      "Warning: no keyword at column 3, line 2\n"
                      "DATA: 2 errors found.\n",
         2, nullptr, nullptr},
        {"100000 commas on a line", std::string(100000, ',') + "\n" + green,
         using_line + "Warning: no keyword at column 1, line 1\nDATA: 1 errors found.\n", 1,
         &new_green, nullptr},
        {"a 100000-letter name", std::string(100000, 'K') + " = 1\n" + green,
         using_line + "Warning: unknown keyword " + std::string(199, 'K') +
             " at column 1, line 1\nDATA: 1 errors found.\n",
         1, &new_green, nullptr},
    };
    // Every case starts from the palettes SetUp saved, so a palette set by one case cannot make
    // the next one pass; the file keeps its name and is rewritten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore_palettes();
        write_text(dir_.file("VESTRA.DAT"), c.file);
        const Reading reading = read("VESTRA.DAT");
        EXPECT_EQ(reading.out, c.out);
        EXPECT_EQ(reading.err, "");
        EXPECT_EQ(reading.errors, c.errors);
        // A null expectation means the palette must still equal the one SetUp saved.
        EXPECT_TRUE(same(palette_green(), c.green != nullptr ? *c.green : saved_green_));
        EXPECT_TRUE(same(palette_colour(), c.colour != nullptr ? *c.colour : saved_colour_));
    }
}

// A file that cannot be opened counts as one error, its message goes to standard error after the
// "Using" line, and neither palette changes.
TEST_F(DataFileReaderTest, MissingFileIsReportedAndChangesNothing) {
    const Reading reading = read("NOFILE.DAT");
    EXPECT_EQ(reading.out, "DATA: Using NOFILE.DAT\n");
    EXPECT_EQ(reading.err, "NOFILE.DAT: No such file or directory\n");
    EXPECT_EQ(reading.errors, 1);
    EXPECT_TRUE(same(palette_green(), saved_green_));
    EXPECT_TRUE(same(palette_colour(), saved_colour_));
}

// With no stored name the reader opens VESTRA.DAT in the working directory, here dir_.
TEST_F(DataFileReaderTest, WithoutAStoredNameTheDefaultFileIsRead) {
    write_text(dir_.file("VESTRA.DAT"), "RGB_PAL_GREEN = " + value_list(96, 5) + "\n");
    const Reading reading = read(nullptr);
    EXPECT_EQ(reading.out, "DATA: Using VESTRA.DAT\n");
    EXPECT_EQ(reading.err, "");
    EXPECT_TRUE(same(palette_green(), palette_of(5)));
}

TEST_F(DataFileReaderTest, ReadingsAddUp) {
    // A later file keeps what an earlier one set unless it sets it again.
    write_text(dir_.file("A.DAT"), "RGB_PAL_GREEN = " + value_list(96, 7) + "\n");
    write_text(dir_.file("B.DAT"), "RGB_PAL_COLOUR = " + value_list(96, 8) + "\n");
    // This reading's own output is not checked; only the green palette it leaves matters.
    read("A.DAT");
    const Reading reading = read("B.DAT");
    EXPECT_EQ(reading.out, "DATA: Using B.DAT\n");
    EXPECT_TRUE(same(palette_green(), palette_of(7)));
    EXPECT_TRUE(same(palette_colour(), palette_of(8)));
}

// Inserting the seven names in order gives them codes 0 to 6, so NO TOKEN holds code 0, the same
// code a lookup without insertion returns for a name it does not find.
TEST(KeywordTableTest, ChainsAndCodes) {
    const char* const names[] = {"NO TOKEN",  "KEYTAB_UK",     "KEYTAB_GR",     "KEYTAB_FR",
                                 "KEYTAB_SP", "RGB_PAL_GREEN", "RGB_PAL_COLOUR"};
    KeywordTable table;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(table.lookup(names[i], 1), i);
    EXPECT_EQ(table.lookup("KEYTAB_FR", 1), 3);  // found, not inserted again
    EXPECT_EQ(table.lookup("keytab_fr", 0), 0);  // names compare exactly
    EXPECT_EQ(table.count, 7);

    // Lists buckets from the first to the last, each chain from its head; in buckets 16 and 17 the
    // name inserted later comes first, so a new entry goes to the head of its chain.
    std::string chains;
    for (int b = 0; b < KeywordTable::BUCKETS; ++b) {
        for (const KeywordEntry* e = table.buckets[b]; e != nullptr; e = e->next) {
            chains += std::to_string(b) + ":" + e->name + " ";
        }
    }
    EXPECT_EQ(chains,
              "11:KEYTAB_UK 14:KEYTAB_GR 15:KEYTAB_SP 16:RGB_PAL_COLOUR 16:KEYTAB_FR "
              "17:RGB_PAL_GREEN 17:NO TOKEN ");
    // A hash of -32768 has the magnitude 32768.
    EXPECT_EQ(KeywordTable::bucket_of("\x80\x01\x02\x01\x02\x01\x02\x01\x02"), 32768 % 23);
}

}  // namespace
