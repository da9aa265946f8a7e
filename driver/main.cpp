#include <unistd.h>

#include <cstdio>

#include "driver/command_line.h"

int main(int argc, char** argv) {
    // Standard output is unit-buffered on a terminal, so a progress line
    // shows at once; standard error is unbuffered and tied to it.
    if (isatty(STDOUT_FILENO)) std::setvbuf(stdout, nullptr, _IONBF, 0);
    return muralis_main(argc, argv) & 0xFF;
}
