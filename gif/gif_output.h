// The GIF file being written: one buffered output file for the whole
// encoder, opened by gif_begin and closed by gif_end, written by the stream
// writer and the code packer alike.
#pragma once

#include <cstddef>
#include <cstdint>

// Creates (or empties) the file name for writing untranslated bytes, closing
// a file left open before. False when it cannot be created.
bool output_open(const char* name);

// Flushes and closes the file, if one is open. False when the buffered
// bytes could not all be written or the close failed; the file is closed
// either way.
bool output_close();

// Output to the open file; each returns 0, or 2 when the write failed or no
// file is open.
// put_byte writes the low 8 bits of value; put_word writes value least
// significant byte first.
int put_byte(int value);
int put_word(uint16_t value);
int put_bytes(const uint8_t* bytes, std::size_t count);
