/*
 * Gives the program its arguments as argv holds them and makes terminal output unbuffered.
 */
#include <unistd.h>

#include <cstdio>

#include "platform/process.h"

std::vector<std::string> program_arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    // Stops early at a null entry.
    for (int i = 0; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

void prepare_standard_streams() {
    if (isatty(STDOUT_FILENO)) std::setvbuf(stdout, nullptr, _IONBF, 0);
}
