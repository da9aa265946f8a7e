// Any bytes as the emulator's data file through DataFileReader. The reading
// must end (no hang), print only its own lines, count its warnings right, and
// change a palette only through a complete section: the file is read twice,
// from two different starting palettes, and each palette must either keep
// its starting value both times or end with the same value both times (the
// values of its last complete section). A palette whose keyword does not
// appear in the file (in any case, before the first Ctrl-Z) never changes.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "datafile/data_file_name.h"
#include "datafile/data_file_reader.h"
#include "fuzz_support.h"
#include "snapshot/palette.h"

namespace {

struct Reading {
    RgbPalette green;
    RgbPalette colour;
    std::string out;
    std::string err;
    int errors;
};

Reading read_from(const RgbPalette& green, const RgbPalette& colour) {
    set_palette(0, reinterpret_cast<const uint8_t*>(&green));
    set_palette(1, reinterpret_cast<const uint8_t*>(&colour));
    Reading r;
    {
        ConsoleCapture console;
        DataFileReader reader;
        r.errors = reader.errors;
        r.out = console.out();
        r.err = console.err();
    }
    r.green = palette_green();
    r.colour = palette_colour();
    return r;
}

bool same(const RgbPalette& a, const RgbPalette& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

RgbPalette pattern(uint8_t seed) {
    RgbPalette p;
    auto* bytes = reinterpret_cast<uint8_t*>(&p);
    for (int i = 0; i < 96; ++i) bytes[i] = static_cast<uint8_t>(seed + 37 * i);
    return p;
}

// The lines must be "DATA: Using " + name, then only warnings, then the
// count line when there were warnings; one warning line per counted warning.
void check_output(const Reading& r, const std::string& name) {
    if (!r.err.empty()) fuzz_fail("standard error: " + r.err);
    const std::string first = "DATA: Using " + name + "\n";
    if (r.out.compare(0, first.size(), first) != 0) fuzz_fail("no DATA: Using line");
    std::string rest = r.out.substr(first.size());
    if (r.errors < 0) fuzz_fail("negative error count");
    if (r.errors != 0) {
        const std::string last = "DATA: " + std::to_string(r.errors) + " errors found.\n";
        if (rest.size() < last.size() ||
            rest.compare(rest.size() - last.size(), last.size(), last) != 0)
            fuzz_fail("no closing count line for " + std::to_string(r.errors) + " errors");
        rest.erase(rest.size() - last.size());
    }
    int warnings = 0;
    for (std::size_t start = 0; start < rest.size();) {
        const std::size_t end = rest.find('\n', start);
        if (end == std::string::npos) fuzz_fail("an unfinished line");
        if (rest.compare(start, 9, "Warning: ") != 0)
            fuzz_fail("a line that is no warning: " + rest.substr(start, end - start));
        ++warnings;
        start = end + 1;
    }
    if (warnings != r.errors)
        fuzz_fail(std::to_string(warnings) + " warning lines, count " + std::to_string(r.errors));
}

// True when the text before the first Ctrl-Z, carriage returns dropped and
// upper-cased, holds the keyword.
bool mentions(const uint8_t* data, std::size_t size, const char* keyword) {
    std::string text;
    for (std::size_t i = 0; i < size && data[i] != 26; ++i) {
        if (data[i] != 13) text.push_back(static_cast<char>(std::toupper(data[i])));
    }
    return text.find(keyword) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const RgbPalette built_in_green = palette_green();
    static const RgbPalette built_in_colour = palette_colour();
    const std::string path = fuzz_temp_path("FUZZ.DAT");
    write_bytes(path, data, size);
    if (set_data_file_name(path.c_str()) != 0) fuzz_fail("set_data_file_name failed");

    const Reading a = read_from(built_in_green, built_in_colour);
    check_output(a, path);
    const RgbPalette other_green = pattern(1), other_colour = pattern(2);
    const Reading b = read_from(other_green, other_colour);
    if (a.out != b.out || a.errors != b.errors) fuzz_fail("two readings differ");

    struct Check {
        const char* keyword;
        const RgbPalette& start_a;
        const RgbPalette& end_a;
        const RgbPalette& start_b;
        const RgbPalette& end_b;
    };
    const Check checks[] = {
        {"RGB_PAL_GREEN", built_in_green, a.green, other_green, b.green},
        {"RGB_PAL_COLOUR", built_in_colour, a.colour, other_colour, b.colour},
    };
    for (const Check& c : checks) {
        const bool kept = same(c.start_a, c.end_a) && same(c.start_b, c.end_b);
        if (!kept && !same(c.end_a, c.end_b))
            fuzz_fail(std::string(c.keyword) + " changed without a complete section");
        if (!kept && !mentions(data, size, c.keyword))
            fuzz_fail(std::string(c.keyword) + " changed but its keyword is not in the file");
    }
    set_palette(0, reinterpret_cast<const uint8_t*>(&built_in_green));
    set_palette(1, reinterpret_cast<const uint8_t*>(&built_in_colour));
    return 0;
}
