/*
 * Runs the converter: muralis_main prints the banner and walks the arguments from left to right,
 * so an option changes only the patterns after it. Each pattern is expanded through DirSearch, and
 * the data file is read again before its matches are converted. convert_snapshot prepares a
 * ScreenImage from each snapshot and hands it to write_gif under a .GIF name in the current
 * directory; the first failed conversion ends the run with its status.
 */
#include "driver/command_line.h"

#include <cstdint>
#include <cstring>
#include <iostream>

#include "datafile/data_file_name.h"
#include "datafile/data_file_reader.h"
#include "driver/export.h"
#include "platform/ascii_case.h"
#include "platform/dir_search.h"
#include "platform/file_facts.h"
#include "platform/path_syntax.h"
#include "snapshot/prepare_screen.h"
#include "snapshot/screen_image.h"

namespace {

// An argument that begins with '-' or '/' is an option, except an absolute
// path: one that begins with '/' and holds a second '/'.
bool is_option(const char* arg) {
    if (arg[0] == '-') return true;
    // Example: "/pc" holds no second '/' and is an option, while "/tmp/a.sna" is taken as a
    // pattern.
    return arg[0] == '/' && std::strchr(arg + 1, '/') == nullptr;
}

// Reads a number as atol does (leading white space, an optional sign, decimal
// digits) and keeps its low 16 bits; anything outside 0 to 10 gives 0.
int16_t parse_factor(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint16_t value = 0;  // accumulates modulo 65536: only the low 16 bits count
    // Example: "65537" wraps to 1 and gives factor 1; text without digits gives 0.
    for (; *p >= '0' && *p <= '9'; ++p) value = static_cast<uint16_t>(value * 10 + (*p - '0'));
    // Negating modulo 65536 gives "-3" the bit pattern of -3, which the range check below turns
    // into 0.
    if (negative) value = static_cast<uint16_t>(-value);
    auto factor = static_cast<int16_t>(value);
    return (factor < 0 || factor > 10) ? 0 : factor;
}

// Reads the data file once before a pattern's files are converted; its
// palette sections replace the built-in palettes. Errors in it never stop
// the run.
void read_data_file(const char* name) {
    // The name is stored first because the reader's constructor reads the file it names; the block
    // below destroys the reader as soon as that is done.
    set_data_file_name(name);
    { DataFileReader reader; }
}

}  // namespace

int print_usage(const char* program_path) {
    const char* base = program_path + program_name_start(program_path);
    std::cout << "Usage: " << base << " [/pc|/pg] [/h n] [/v n] [/d file.dat]  file(s)[.sna]...\n"
              << "\t/pg=palette green, /pc=palette colour (default)\n"
              << "\t[/h 1=horizontal factor 1, /v 1=vertical factor 1]\n"
              << "\t[/d file.dat  to set data file with colours (" << DEFAULT_DATA_FILE << ")]\n"
              << "Examples:\n"
              << base << " test.sna - extract test.gif\n"
              << base << " *.sna    - convert all *.sna to *.gif\n"
              << std::endl
              << "The Graphics Interchange Format(c) is the Copyright property of CompuServe "
                 "Incorporated.\n"
              << "GIF(sm) is a Service Mark property of CompuServe Incorporated.\n"
              << std::endl
              << base << " is written by the MURALIS authors.\n"
              << "It is free software; the MURALIS authors give no personal or postal address.\n"
              << "GIF encoding: the MURALIS LZW encoder, by the MURALIS authors.\n";
    return 0;
}

int convert_snapshot(const std::string& found_path, int colour, int hfactor, int vfactor) {
    ScreenImage image(colour, hfactor, vfactor);

    const std::size_t name_start = directory_part_length(found_path);
    std::string input = found_path;
    // The dot is searched for only after the directory part, so in dir.v1/TEST the name has none
    // and the input becomes dir.v1/TEST.SNA.
    if (input.find('.', name_start) == std::string::npos) input += ".SNA";

    std::cout << input << " -> ";
    if (prepare_screen(image, input.c_str()) != 0) return 1;

    std::string output = found_path.substr(name_start);
    // The output is the bare name up to its first dot plus .GIF, or the whole name when it has no
    // dot: both TEST.SNA and dir/TEST give TEST.GIF.
    output = output.substr(0, output.find('.')) + ".GIF";
    std::cout << output;
    // Whether the file exists is asked without opening it, which could
    // block on a FIFO of that name.
    if (path_exists(output)) {
        std::cout << " (overwrite)\n";
    } else {
        std::cout << std::endl;
    }

    // A snapshot named like its output, such as X.GIF in the current directory, is refused before
    // write_gif opens the file.
    if (same_file(input, output)) {
        std::cerr << "ERROR: GIF file would overwrite the snapshot\n";
        return 1;
    }
    return write_gif(image, output.c_str());
}

int muralis_main(int argc, char** argv) {
    std::cout << "MURALIS (v1.2b) - Extract GIF screen from snapshot file" << std::endl;
    std::cout << "(c) 2026 the MURALIS authors, released 12 December 2026" << std::endl;
    if (argc < 2) {
        // An empty argument vector is possible on some systems.
        print_usage(argc > 0 && argv[0] != nullptr ? argv[0] : "muralis");
        return 1;
    }
    std::cout
        << "GIF(sm) is a service mark of CompuServe Incorporated, which owns the GIF format.\n";

    int colour = 1;
    int16_t hfactor = 0;
    int16_t vfactor = 0;
    const char* data_file_option = DEFAULT_DATA_FILE;
    int result = 0;

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (is_option(arg)) {
            const char letter = ascii_upper(arg[1]);
            // Only /pc and /pg select a palette; any other /p option falls through to the
            // unknown-option message.
            const char choice = letter == 'P' ? ascii_upper(arg[2]) : '\0';
            if (letter == 'P' && (choice == 'C' || choice == 'G')) {
                colour = choice == 'C' ? 1 : 0;
            } else if (letter == 'D' || letter == 'H' || letter == 'V') {
                // A missing parameter ends the walk over the arguments; result keeps what the last
                // conversion returned.
                if (i + 1 >= argc) {
                    std::cerr << "Parameter missing after " << arg[1] << std::endl;
                    break;
                }
                // The next argument is taken as the parameter even when it looks like an option or
                // a pattern.
                const char* parameter = argv[++i];
                if (letter == 'D') data_file_option = parameter;
                if (letter == 'H') hfactor = parse_factor(parameter);
                if (letter == 'V') vfactor = parse_factor(parameter);
            } else {
                std::cerr << "Error: unknown option " << arg << std::endl;
            }
            continue;
        }

        DirSearch search;
        bool found = search.start(arg);
        // Only an unmatched first argument prints this message and skips the data file; an
        // unmatched later pattern still reads the data file and prints just the newline below.
        if (!found && i == 1) {
            std::cout << "No files " << arg << " found.";
        } else {
            read_data_file(data_file_option);
        }
        for (; found; found = search.next()) {
            result = convert_snapshot(search.directory() + search.name(), colour, hfactor, vfactor);
            // The first file whose conversion fails ends the run with its status; successes leave
            // result 0.
            if (result > 0) {
                std::cout << "ERROR converting " << arg << std::endl;
                return result;
            }
        }
        std::cout << std::endl;
    }
    return result;
}
