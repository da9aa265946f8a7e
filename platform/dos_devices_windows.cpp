/*
 * Recognises reserved device names by string work: the bare name is cut at its first dot, stripped
 * of trailing blanks and colons, upper-cased in ASCII and compared.
 */
#include "platform/dos_devices_windows.h"

#include "platform/path_syntax.h"

bool names_dos_device(const std::string& path) {
    std::string stem = path.substr(directory_part_length(path));
    stem = stem.substr(0, stem.find('.'));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == ':')) stem.pop_back();
    for (char& c : stem) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    static const char* const fixed[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* name : fixed) {
        if (stem == name) return true;
    }
    // Exactly four characters, COM or LPT and one ASCII digit, so "COM10" and "COM" are not
    // devices.
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}
