// The name of the emulator data file that the next DataFileReader opens: a
// process-wide heap copy, set before each reading.
#pragma once

// The data file read when no /d names another, and the one the usage screen
// names.
inline constexpr char DEFAULT_DATA_FILE[] = "VESTRA.DAT";

// The stored copy, or null when none is stored (the reader then opens
// DEFAULT_DATA_FILE).
const char* data_file_name();

// Replaces the stored copy with a copy of name (a NUL-terminated text).
// Returns 0, or 1 when memory for the copy runs out; then no name is stored.
int set_data_file_name(const char* name);

// Frees the stored copy: no name is stored.
void clear_data_file_name();
