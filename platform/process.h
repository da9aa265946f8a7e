// What the program's entry needs from the system: its arguments as UTF-8
// strings, and standard streams set up the way the console output expects.
#pragma once

#include <string>
#include <vector>

// The program's arguments, argument 0 first. On POSIX they are argv as
// given; on Windows they come from the wide command line as UTF-8, so that
// names in any script survive.
std::vector<std::string> program_arguments(int argc, char** argv);

// Makes standard output unit-buffered when it is a terminal, so a progress
// line shows at once (standard error is unbuffered and tied to it). On
// Windows both stay text streams (a newline goes out as CR LF) and a
// console is switched to UTF-8 output while the program runs.
void prepare_standard_streams();
