// The second half of one conversion: the screen report on standard output,
// then one GIF file written through the encoder, with every encoder failure
// reported on standard error.
#pragma once

class ScreenImage;

// Prints the screen report and writes the picture of image (whose geometry
// has been derived) to the file name. Returns 0 when the file is complete,
// 1 after any failure, its message printed.
int write_gif(const ScreenImage& image, const char* name);

// Writes the image part of the open GIF file, the whole picture, handing the
// encoder its rows as fetch_row gives them. Returns 0, or 1 after printing
// its message.
int write_image_data();
