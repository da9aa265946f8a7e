// Windows only: a file that the system's wide API opened, handed to the C
// library as a stream, for the services that open files themselves.
#pragma once

#include <windows.h>

#include <cstdio>

// The binary stream over handle, for writing when write is true and for
// reading otherwise. The stream owns the handle from then on (fclose
// closes it). Null on failure, with the handle closed.
std::FILE* stream_of_handle(HANDLE handle, bool write);
