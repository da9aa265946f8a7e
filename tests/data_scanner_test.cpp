// The scanner read through files: every token kind and notation, the column
// and line counting, and the DOS text-mode input underneath.
#include "datafile/data_scanner.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "test_support.h"

using namespace std::string_literals;

namespace {

// Scans text from a file and describes every token with the column and line
// it reports, and the warnings printed before it, e.g.
// "NAME AB @1:1, NUMBER 5 @4:1, END".
std::string scan(const std::string& text, int16_t* warnings = nullptr) {
    TempDir dir;
    write_text(dir.file("SCAN.DAT"), text);
    DataScanner scanner;
    scanner.open(dir.file("SCAN.DAT"));
    EXPECT_TRUE(scanner.is_open());

    std::ostringstream printed;
    std::streambuf* saved = std::cout.rdbuf(printed.rdbuf());
    std::string trace;
    for (int count = 0; count < 1000; ++count) {
        const TokenKind kind = scanner.next_token();
        trace += printed.str();
        printed.str("");
        if (kind == TOKEN_END) {
            trace += "END";
            break;
        }
        switch (kind) {
            case TOKEN_INVALID:
                trace += "INVALID";
                break;
            case TOKEN_NAME:
                trace += "NAME "s + scanner.text;
                break;
            case TOKEN_NUMBER:
                trace += "NUMBER " + std::to_string(scanner.number);
                break;
            case TOKEN_STRING:
                trace += "STRING "s + scanner.text;
                break;
            case TOKEN_EQUALS:
                trace += "EQUALS";
                break;
            case TOKEN_COMMA:
                trace += "COMMA";
                break;
            default:
                trace += "?";
                break;
        }
        trace +=
            " @" + std::to_string(scanner.token_column) + ":" + std::to_string(scanner.line) + ", ";
    }
    // After the end every call ends again.
    const TokenKind again = scanner.next_token();
    std::cout.rdbuf(saved);
    EXPECT_EQ(again, TOKEN_END) << text;
    if (warnings != nullptr) *warnings = scanner.warnings;
    return trace;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

const std::string NO_NUMBER = "Warning: no number at column 1, line 1\n";

TEST(DataScannerTest, TokensColumnsAndLines) {
    struct Case {
        std::string input;
        std::string tokens;
        int warnings;
    };
    const std::string letters250(250, 'q');
    const std::string a200(200, 'a');
    const Case cases[] = {
        {"", "END", 0},
        {" \t\v\f\n  ; comment, \"=\n;\n\n", "END", 0},
        {"rgb_pal_green", "NAME RGB_PAL_GREEN @1:1, END", 0},
        {"_1", "NAME _1 @1:1, END", 0},
        {"a#b", "NAME A @1:1, NAME #B @2:1, END", 0},
        {"12AB", "NUMBER 12 @1:1, NAME AB @3:1, END", 0},
        {"%101", "NUMBER 5 @1:1, END", 0},
        {"&ff", "NUMBER 255 @1:1, END", 0},
        {"0x1F 0X1f", "NUMBER 31 @1:1, NUMBER 31 @6:1, END", 0},
        {"007", "NUMBER 7 @1:1, END", 0},
        {"0", "NUMBER 0 @1:1, END", 0},
        {"00x1F", "NUMBER 0 @1:1, NAME X1F @3:1, END", 0},
        {"0x,", NO_NUMBER + "NUMBER 0 @1:1, COMMA @3:1, END", 1},
        {"&,", NO_NUMBER + "NUMBER 0 @1:1, COMMA @2:1, END", 1},
        {"%", "NUMBER 0 @1:1, END", 0},
        {"%12", "NUMBER 1 @1:1, NUMBER 2 @3:1, END", 0},
        {"65536 65535 70000", "NUMBER 0 @1:1, NUMBER -1 @7:1, NUMBER 4464 @13:1, END", 0},
        {"-5", "INVALID @1:1, NUMBER 5 @2:1, END", 0},
        {"1;comment", "NUMBER 1 @1:1, END", 0},
        {"&3F;comment\nx", "NUMBER 63 @1:1, NAME X @1:2, END", 0},
        {"\xE9", "INVALID @1:1, END", 0},
        {"A\0B"s, "NAME A @1:1, INVALID @2:1, NAME B @3:1, END", 0},
        {letters250,
         "NAME " + std::string(199, 'Q') + " @1:1, NAME " + std::string(51, 'Q') + " @200:1, END",
         0},
        {"= ,", "EQUALS @1:1, COMMA @3:1, END", 0},
        // Columns: a tab at the start of a line, a name then a space, tab stops.
        {"\tA", "NAME A @9:1, END", 0},
        {"AB C", "NAME AB @1:1, NAME C @4:1, END", 0},
        {"ABCDEFG\tH", "NAME ABCDEFG @1:1, NAME H @17:1, END", 0},
        {"\v\fA\n\n  B", "NAME A @3:1, NAME B @3:3, END", 0},
        // Strings: ';' and tabs inside, the missing terminator, the length limit.
        {"\"a;\tb\" =", "STRING A;\tB @1:1, EQUALS @8:1, END", 0},
        {"x \"abc\ny",
         "NAME X @1:1, Warning: string terminator '\"' missing at column 3, line 1\n"
         "STRING ABC @3:2, NAME Y @1:2, END",
         1},
        {"\"abc", "STRING ABC @1:1, END", 0},
        {"\"" + a200 + "\"",
         "STRING " + std::string(199, 'A') + " @1:1, NAME A @201:1, STRING  @202:1, END", 0},
        // The input ends at Ctrl-Z; a comment may run to the end of the file.
        {"A\x1a B", "NAME A @1:1, END", 0},
        {"A \x1a\n\"B\"", "NAME A @1:1, END", 0},
        {"A ;comment", "NAME A @1:1, END", 0},
    };
    for (const Case& c : cases) {
        int16_t warnings = -1;
        EXPECT_EQ(scan(c.input, &warnings), c.tokens) << c.input;
        EXPECT_EQ(warnings, c.warnings) << c.input;
        // Carriage returns are dropped before the scanner sees them.
        EXPECT_EQ(scan(with_crlf(c.input)), c.tokens) << "CRLF: " << c.input;
    }
}

}  // namespace
