#include <io.h>
#include <windows.h>

// After windows.h, whose declarations it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/process.h"
#include "platform/utf16_windows.h"

namespace {

UINT console_output_code_page = 0;

void restore_console_output_code_page() {
    SetConsoleOutputCP(console_output_code_page);
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        for (int i = 0; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
        return arguments;
    }
    for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

void prepare_standard_streams() {
    const bool out_is_console = _isatty(_fileno(stdout)) != 0;
    if (out_is_console) std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!out_is_console && _isatty(_fileno(stderr)) == 0) return;
    // Names are UTF-8; a console shows them as such only in code page 65001.
    // The console keeps its code page after the program, so it is put back.
    const UINT current = GetConsoleOutputCP();
    if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        console_output_code_page = current;
        std::atexit(restore_console_output_code_page);
    }
}
