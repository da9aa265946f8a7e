// The decoders of test_support.h where giflib is not built (cross builds):
// the tests that can do without it skip their giflib checks.
#include "test_support.h"

bool giflib_available() {
    return false;
}

Decoded giflib_decode_file(const std::string& path) {
    Decoded out;
    out.error = "giflib is not built for this system: " + path + " not decoded";
    return out;
}

Decoded giflib_decode(const Bytes& /*gif*/) {
    return giflib_decode_file("the image");
}
