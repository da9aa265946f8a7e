// Decoding with giflib, a GIF decoder we did not write.
#include <gif_lib.h>

#include "test_support.h"

bool giflib_available() {
    return true;
}

// Opens the file by name and reads every frame at once with DGifSlurp. Decoded is filled only when
// there is exactly one image. Error text comes from giflib's own messages.
Decoded giflib_decode_file(const std::string& path) {
    Decoded out;
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    if (file == nullptr) {
        out.error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(file) != GIF_OK) {
        // Once the handle exists, the slurp's error code is kept on the handle, not in the open
        // call's error variable.
        out.error = GifErrorString(file->Error);
    } else if (file->ImageCount != 1) {
        out.error = "not one image";
    } else {
        const SavedImage& image = file->SavedImages[0];
        out.ok = true;
        out.width = image.ImageDesc.Width;
        out.height = image.ImageDesc.Height;
        // Copies width × height index bytes unchanged, one palette index per pixel, row by row.
        out.pixels.assign(image.RasterBits, image.RasterBits + static_cast<size_t>(out.width) *
                                                                   static_cast<size_t>(out.height));
        // Only the global colour map is copied, red, green and blue per entry; without one,
        // colours stays empty.
        if (file->SColorMap != nullptr) {
            for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
                const GifColorType& colour = file->SColorMap->Colors[i];
                out.colours.insert(out.colours.end(), {colour.Red, colour.Green, colour.Blue});
            }
        }
    }
    // Reached on both the slurp-failure and success paths, so each handle that opened is closed.
    DGifCloseFile(file, &error);
    return out;
}

// Bytes are decoded by writing them to a temporary file and reusing the file reader.
Decoded giflib_decode(const Bytes& gif) {
    TempDir dir;
    write_file(dir.file("decode.gif"), gif);
    return giflib_decode_file(dir.file("decode.gif"));
}
