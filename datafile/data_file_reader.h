// The parser of the emulator's data file. Constructing a DataFileReader reads
// the whole file named by data_file_name (DEFAULT_DATA_FILE when none is
// stored): it prints "DATA: Using " and the name, copies every complete
// palette section over its built-in palette through set_palette, reads the
// key-table sections and discards them, and prints the count of warnings
// when there were any. A file that cannot be opened (a directory never
// opens) is reported on standard error with the system's reason.
// Errors never stop the program; the caller need not look at the result.
#pragma once

#include <cstdint>

#include "datafile/data_scanner.h"

class DataFileReader : public DataScanner {
  public:
    DataFileReader();
    virtual ~DataFileReader();

    // Reads the statements of the file until its end or until 32 warnings
    // have been printed (checked between statements); returns the warning
    // count.
    int16_t parse();

    // Each reads one token and returns 0 when it is '=', ',' or a number
    // (whose value goes to value), else prints a warning and returns 1. code
    // names the section being read, as the warning's context.
    int expect_equals();
    int expect_comma(int16_t code);
    int expect_value(int16_t code, int16_t& value);

    // Read the values of the section of keyword code; return 0 when the whole
    // section was read, 1 when it failed. A palette changes only when all 96
    // of its values were read.
    int read_palette_section(int16_t code);
    int skip_keytab_section(int16_t code);

    int16_t errors;  // warnings of the reading, or 1 when the file failed to open
};
