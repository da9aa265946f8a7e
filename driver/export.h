// The second half of one conversion: the screen report on standard output,
// then one GIF file written through the encoder, with every encoder failure
// reported on standard error.
#pragma once

class ScreenImage;

// Prints the screen report and writes the picture of image (whose geometry
// has been derived) to the file name. Returns 0 when the file is complete,
// 1 after any failure, its message printed.
int write_gif(const ScreenImage& image, const char* name);
