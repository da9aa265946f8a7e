// The reserved device names of MS-DOS and Windows (CON, NUL, AUX, PRN, COM0
// to COM9, LPT0 to LPT9, COM and LPT with a superscript 1, 2 or 3, CONIN$,
// CONOUT$, CLOCK$). On Windows such a name opens the device, not a file, in
// any directory and with any extension. Pure string work: it asks the
// system nothing.
#pragma once

#include <string>

// True when the bare name of path, up to its first '.' and without trailing
// blanks or a colon, is a reserved device name in any case.
bool names_dos_device(const std::string& path);
