/*
 * Reads the emulator data file, the one data_file_name gives or else the default, as soon as a
 * DataFileReader is built. parse first checks the keyword table against the list. It then takes
 * lines made of a keyword, '=' and comma-separated numbers: keyboard sections are read and
 * dropped, and palette sections go whole to set_palette. Each bad line adds a warning and is
 * skipped, parsing stops at 32 warnings, and the warning count becomes errors.
 */
#include "datafile/data_file_reader.h"

#include <iostream>
#include <string>

#include "datafile/data_file_name.h"
#include "datafile/keyword_table.h"
#include "platform/file_open.h"
#include "snapshot/palette.h"

namespace {

// A keyword's code is its place in this list. Place 0 only fills the slot
// of "no keyword": the space keeps it from ever matching a name.
constexpr int KEYWORD_COUNT = 7;
const char* const keyword_list[KEYWORD_COUNT] = {
    "NO TOKEN",  "KEYTAB_UK",     "KEYTAB_GR",      "KEYTAB_FR",
    "KEYTAB_SP", "RGB_PAL_GREEN", "RGB_PAL_COLOUR",
};

constexpr int16_t KEYTAB_UK = 1;
constexpr int16_t KEYTAB_SP = 4;
constexpr int16_t RGB_PAL_GREEN = 5;
constexpr int16_t RGB_PAL_COLOUR = 6;

constexpr int PALETTE_VALUES = 96;
constexpr int KEYTAB_VALUES = 468;
constexpr int16_t WARNING_LIMIT = 32;

// Codes outside the list give an empty name, so a warning never reads past the array.
const char* keyword_name(int16_t code) {
    return code >= 0 && code < KEYWORD_COUNT ? keyword_list[code] : "";
}

}  // namespace

DataFileReader::DataFileReader() : errors(0) {
    const char* name = data_file_name() != nullptr ? data_file_name() : DEFAULT_DATA_FILE;
    std::cout << "DATA: Using " << name << '\n';
    std::string reason;
    if (!open_binary_input(*this, name, reason)) {
        std::cerr << name << ": " << reason << '\n';
        errors = 1;
        return;
    }
    errors = parse();
    if (errors != 0) std::cout << "DATA: " << errors << " errors found.\n";
}

DataFileReader::~DataFileReader() {
    close();
}

int16_t DataFileReader::parse() {
    KeywordTable table;
    for (int place = 0; place < KEYWORD_COUNT; ++place) {
        // Every name must look up to its own place; a mismatch is only reported, and parsing goes
        // on.
        if (table.lookup(keyword_list[place], 1) != place) {
            std::cerr << "Error: Wrong hashcode " << place << '\n';
        }
    }

    for (;;) {
        const TokenKind kind = next_token();
        if (kind == TOKEN_END || warnings >= WARNING_LIMIT) break;
        if (kind != TOKEN_NAME) {
            warning("no keyword", "");
            skip_line();
            continue;
        }
        const int16_t code = table.lookup(text, 0);
        // Lookup mode 0 gives 0 for a name that is not a keyword, which is why place 0 must never
        // match a real name.
        if (code == 0) {
            const std::string message = std::string("unknown keyword ") + text;
            warning(message.c_str(), "");
            skip_line();
            continue;
        }
        // A missing '=' drops the token read in its place and nothing more.
        if (expect_equals() != 0) continue;
        // Codes 1 to 4 cover all four keyboard tables.
        if (code >= KEYTAB_UK && code <= KEYTAB_SP) {
            if (skip_keytab_section(code) != 0) skip_line();
        } else if (code == RGB_PAL_GREEN || code == RGB_PAL_COLOUR) {
            if (read_palette_section(code) != 0) skip_line();
        } else {
            warning("error token", "");
        }
    }
    // The constructor stores this count as errors, so any warning makes errors non-zero.
    return warnings;
}

int DataFileReader::expect_equals() {
    if (next_token() == TOKEN_EQUALS) return 0;
    warning("'=' expected", "");
    return 1;
}

int DataFileReader::expect_comma(int16_t code) {
    if (next_token() == TOKEN_COMMA) return 0;
    warning("',' expected", keyword_name(code));
    return 1;
}

int DataFileReader::expect_value(int16_t code, int16_t& value) {
    if (next_token() == TOKEN_NUMBER) {
        value = number;
        return 0;
    }
    warning("not a value", keyword_name(code));
    return 1;
}

int DataFileReader::read_palette_section(int16_t code) {
    uint8_t bytes[PALETTE_VALUES];
    for (int i = 0; i < PALETTE_VALUES; ++i) {
        int16_t value = 0;
        if (expect_value(code, value) != 0) return 1;
        // The last value takes no comma after it: 96 values, 95 commas.
        if (i < PALETTE_VALUES - 1 && expect_comma(code) != 0) return 1;
        bytes[i] = static_cast<uint8_t>(value & 0xFF);  // no range test: 256 gives 0
    }
    // Only a whole section reaches the palette.
    set_palette(code == RGB_PAL_COLOUR ? 1 : 0, bytes);
    return 0;
}

int DataFileReader::skip_keytab_section(int16_t code) {
    for (int i = 0; i < KEYTAB_VALUES; ++i) {
        int16_t value = 0;
        if (expect_value(code, value) != 0) return 1;
        if (i < KEYTAB_VALUES - 1 && expect_comma(code) != 0) return 1;
    }
    return 0;
}
