/*
 * Recognises reserved device names by string work alone: the bare name, cut at its first dot and
 * stripped of trailing blanks and colons, is upper-cased in ASCII and compared with the fixed
 * names and the COM and LPT forms.
 */
#include "platform/dos_devices.h"

#include "platform/ascii_case.h"
#include "platform/path_syntax.h"

bool names_dos_device(const std::string& path) {
    std::string stem = path.substr(directory_part_length(path));
    // For "nul .txt" the stem becomes "nul ", then "nul" without the blank, then "NUL".
    stem = stem.substr(0, stem.find('.'));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == ':')) stem.pop_back();
    for (char& c : stem) c = ascii_upper(c);
    static const char* const fixed[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* name : fixed) {
        if (stem == name) return true;
    }
    if (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0) return false;
    // What follows the three letters; for "COM" alone it is empty and matches nothing.
    const std::string number = stem.substr(3);
    // A digit, or a superscript one, two or three (UTF-8).
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}
