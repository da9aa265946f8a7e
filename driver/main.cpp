#include "driver/command_line.h"

int main(int argc, char** argv) {
    return muralis_main(argc, argv) & 0xFF;
}
