// thumbnail_screens DIR: writes the two large screens that bench/thumbnails.sh
// makes thumbnails of, beside the samples, into DIR:
//   LARGEST.SNA   the largest picture the default factors give: mode 2 with
//                 R1 = 255, R6 = 127 and R9 = 31, 4080 x 8128 pixels
//   OVERSCAN.SNA  an overscan screen of 48 x 35 characters in mode 2, whose
//                 finer pixels make 768 x 560
// Both show the benchmark's realistic screen (bench_cases.h): flat areas,
// a frame and lines of text.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_cases.h"

namespace {

// R0 to R17; R12 0x30 puts the screen at 0xC000, 0x2C at 0x8000 with
// overscan into 0xC000.
constexpr uint8_t LARGEST[18] = {255, 255, 255, 0x8E, 127, 0, 127, 127, 0,
                                 31,  0,   0,   0x30, 0,   0, 0,   0,   0};
constexpr uint8_t OVERSCAN[18] = {63, 48, 50, 0x8E, 38, 0, 35, 35, 0, 7, 0, 0, 0x2C, 0, 0, 0, 0, 0};

bool write(const std::string& path, const uint8_t (&crtc)[18]) {
    BenchCase c;
    c.content = Content::TEXT;
    c.mode = 2;
    std::memcpy(c.crtc, crtc, sizeof c.crtc);
    const std::vector<uint8_t> bytes = make_case_snapshot(c);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: thumbnail_screens DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (!write(dir + "/LARGEST.SNA", LARGEST) || !write(dir + "/OVERSCAN.SNA", OVERSCAN)) {
        std::perror("thumbnail_screens");
        return 1;
    }
    return 0;
}
