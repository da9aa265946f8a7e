// thumbnail_reference GIF SIZE OUTPUT.ppm: the reference thumbnail of a GIF
// file (reference_thumbnail.h) as a binary PPM, for the scripts that check
// the thumbnails the desktops' services and the Windows handler make.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "reference_thumbnail.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: thumbnail_reference GIF SIZE OUTPUT.ppm\n";
        return 2;
    }
    const Decoded picture = giflib_decode_file(argv[1]);
    if (!picture.ok) {
        std::cerr << argv[1] << ": " << picture.error << '\n';
        return 1;
    }
    const RgbPicture thumbnail = reference_thumbnail(picture, std::strtoul(argv[2], nullptr, 10));
    std::FILE* file = std::fopen(argv[3], "wb");
    if (file == nullptr) return 1;
    std::fprintf(file, "P6\n%d %d\n255\n", thumbnail.width, thumbnail.height);
    std::fwrite(thumbnail.rgb.data(), 1, thumbnail.rgb.size(), file);
    return std::fclose(file) == 0 ? 0 : 1;
}
