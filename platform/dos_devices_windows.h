// Windows only: the reserved device names (CON, NUL, AUX, PRN, COM0 to COM9,
// LPT0 to LPT9, CONIN$, CONOUT$, CLOCK$). In any directory and with any
// extension such a name opens the device, not a file.
#pragma once

#include <string>

// True when the bare name of path, up to its first '.' and without trailing
// blanks or a colon, is a reserved device name in any case.
bool names_dos_device(const std::string& path);
