/*
 * Builds a null-terminated argument vector over program_arguments' strings, which outlive the run,
 * and exits with muralis_main's status masked to 0–255.
 */
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    prepare_standard_streams();
    std::vector<std::string> arguments = program_arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return muralis_main(static_cast<int>(arguments.size()), pointers.data()) & 0xFF;
}
