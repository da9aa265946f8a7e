#include "datafile/data_scanner.h"

#include <iostream>

#include "platform/ascii_case.h"

namespace {

constexpr int MAX_TEXT = 199;  // characters of a name or string; text keeps its NUL after them

// Counters are 16-bit and wrap on purpose, like every integer of the data file.
int16_t wrap16(int value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// The character classes are those of 7-bit ASCII; bytes of 128 and above
// belong to none of them, whatever the locale says.
bool is_space(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_letter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// The value of a digit of any base up to 36, or -1.
int digit_value(int c) {
    if (is_digit(c)) return c - '0';
    if (is_letter(c)) return ascii_upper(static_cast<char>(c)) - 55;
    return -1;
}

}  // namespace

DataScanner::DataScanner()
    : number(0),
      text{},
      column(0),
      line(1),
      token_column(0),
      warnings(0),
      text_input_(std::ifstream::rdbuf()) {
    // The stream reads through the text filter; open() and close() still act
    // on the file buffer underneath it.
    std::basic_ios<char>::rdbuf(&text_input_);
}

DataScanner::~DataScanner() = default;

TokenKind DataScanner::next_token() {
    int c;
    for (;;) {
        c = get();
        if (c == traits_type::eof()) return TOKEN_END;
        column = wrap16(column + 1);
        if (c == '\n') {
            column = 0;
            line = wrap16(line + 1);
        } else if (c == '\t') {
            // The next tab stop; taken on the 16-bit pattern so that the stops
            // stay 8 apart when the column wraps.
            column = wrap16((static_cast<uint16_t>(column) & 0xFFF8u) + 8);
        } else if (c == ';') {
            do {
                c = get();
                if (c == traits_type::eof()) return TOKEN_END;
            } while (c != '\n');
            column = 0;
            line = wrap16(line + 1);
        } else if (!is_space(c)) {
            break;
        }
    }
    token_column = column;

    if (c == '=') return TOKEN_EQUALS;
    if (c == ',') return TOKEN_COMMA;

    if (c == '#' || c == '_' || is_letter(c)) {
        int length = 0;
        text[length++] = ascii_upper(static_cast<char>(c));
        while (length < MAX_TEXT) {
            c = get();
            if (c == traits_type::eof()) break;
            if (!(is_letter(c) || is_digit(c) || c == '_')) {
                unget();
                break;
            }
            text[length++] = ascii_upper(static_cast<char>(c));
            column = wrap16(column + 1);
        }
        text[length] = '\0';
        return TOKEN_NAME;
    }

    if (c == '"') {
        int length = 0;
        while (length < MAX_TEXT) {
            c = get();
            if (c == traits_type::eof()) break;
            if (c == '"') {
                column = wrap16(column + 1);
                break;
            }
            if (c == '\n') {
                text[length] = '\0';
                // Printed before the line count moves, so it names the string's line.
                warning("string terminator '\"' missing", "");
                column = 0;
                line = wrap16(line + 1);
                break;
            }
            text[length++] = ascii_upper(static_cast<char>(c));
            column = wrap16(column + 1);
        }
        text[length] = '\0';
        return TOKEN_STRING;
    }

    if (c == '%') {
        number = read_number(2);
        return TOKEN_NUMBER;
    }
    if (c == '&') {
        number = read_number(16);
        return TOKEN_NUMBER;
    }
    if (is_digit(c)) {
        unget();
        column = wrap16(column - 1);
        number = read_number(10);
        // "0x" marks a hexadecimal number only right after a lone '0'.
        if (c == '0' && number == 0 && column == token_column) {
            c = get();
            if (c == 'x' || c == 'X') {
                column = wrap16(column + 1);
                number = read_number(16);
            } else if (c != traits_type::eof()) {
                unget();
            }
        }
        return TOKEN_NUMBER;
    }

    return TOKEN_INVALID;
}

int16_t DataScanner::read_number(int base) {
    const int16_t start_column = column;
    uint16_t value = 0;
    for (;;) {
        const int c = get();
        if (c == traits_type::eof()) return static_cast<int16_t>(value);
        const int digit = digit_value(c);
        if (digit < 0 || digit >= base) {
            unget();
            if (column == start_column) warning("no number", "");
            return static_cast<int16_t>(value);
        }
        // Only the low 16 bits are kept: 65535 reads as -1, 70000 as 4464.
        value = static_cast<uint16_t>(value * base + digit);
        column = wrap16(column + 1);
    }
}

int16_t DataScanner::warning(const char* message, const char* context) {
    std::cout << "Warning: ";
    if (context != nullptr && context[0] != '\0') std::cout << "(" << context << ") ";
    std::cout << message << " at column " << token_column << ", line " << line << '\n';
    warnings = wrap16(warnings + 1);
    return warnings;
}

void DataScanner::skip_line() {
    for (;;) {
        const int c = get();
        if (c == traits_type::eof()) return;
        if (c == '\n') {
            column = 0;
            line = wrap16(line + 1);
            return;
        }
    }
}
