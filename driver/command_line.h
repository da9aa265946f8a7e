// The program's entry: banner, usage screen, the walk over options and file
// patterns from left to right, and the conversion of each file found.
#pragma once

#include <string>

// Runs the program on the argument vector (argument 0 is the program path)
// and returns the exit status: 1 after the usage screen or the first failed
// conversion, else 0.
int muralis_main(int argc, char** argv);

// Prints the usage screen for the program path on standard output; returns 0.
int print_usage(const char* program_path);

// Converts the snapshot found at found_path (the pattern's directory part and
// the bare name found) with the palette choice (non-zero: colour) and the
// factors (0 to 10, 0 for the mode's default). The GIF goes to the current
// directory. Returns 0, or 1 after the failure's message.
int convert_snapshot(const std::string& found_path, int colour, int hfactor, int vfactor);
