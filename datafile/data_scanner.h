// The scanner of the emulator's text data file. It reads the file one
// character at a time, as a DOS text file, and gives one token per call: a
// name, a number, a string, '=', ',' or the end of the input. It skips white
// space and ';' comments, keeps the line and column, and prints warnings on
// standard output that point at the offending token; every warning is counted.
//
// The scanner only reads: a derived class opens the file through the
// inherited open(). It owns no heap memory.
#pragma once

#include <cstdint>
#include <fstream>

#include "platform/dos_text_input.h"

enum TokenKind {
    TOKEN_INVALID = 0,  // a character that starts no token; it is consumed
    TOKEN_NAME = 1,     // a name, upper-cased, in text
    TOKEN_NUMBER = 2,   // a number, in number
    TOKEN_STRING = 3,   // a string without its quotes, upper-cased, in text
    TOKEN_EQUALS = 4,   // '='
    TOKEN_COMMA = 5,    // ','
    TOKEN_END = 6,      // no character could be read: end of the input or an error
};

class DataScanner : public std::ifstream {
  public:
    DataScanner();
    virtual ~DataScanner();

    // Reads the next token; sets text (names and strings), number (numbers)
    // and token_column (every kind but TOKEN_END). After the first failed
    // read every call returns TOKEN_END.
    TokenKind next_token();

    // Reads the digits of base (2, 10 or 16) at the current position and
    // returns their value, kept to its low 16 bits. Prints "no number" when
    // a character that is no digit stands first. Used by next_token only.
    int16_t read_number(int base);

    // Prints one warning line on standard output with the context in
    // parentheses (none when it is empty), token_column and line; returns the
    // new count of warnings.
    int16_t warning(const char* message, const char* context);

    // Consumes the input up to and including the next newline.
    void skip_line();

    int16_t number;        // value of the last number token
    char text[200];        // last name or string token, NUL-terminated, at most 199 characters
    int16_t column;        // characters counted on the current line; the first has column 1
    int16_t line;          // current line, from 1
    int16_t token_column;  // column after the first character of the last token
    int16_t warnings;      // warnings printed so far

  private:
    DosTextInput text_input_;
};
