// The screens the benchmark converts: three kinds of content (a realistic
// screen of flat areas and text, random bytes, all zero) in every mode, with
// the standard and an overscan geometry, a large picture, and a tiny screen
// for a quick run. Each case is a complete snapshot file made on the spot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Content { TEXT, RANDOM, ZERO };

struct BenchCase {
    std::string name;  // "text/m1/std", "random/m2/large", ...
    Content content;
    int mode;          // screen mode 0, 1 or 2
    uint8_t crtc[18];  // the CRTC registers of the snapshot
    int hfactor = 0;   // as given with /h (0: the mode's default)
    int vfactor = 0;   // as given with /v
    uint16_t width;    // output picture size, for per-pixel figures
    uint16_t height;
};

// Every case, in the order the table lists them; the tiny one comes last.
const std::vector<BenchCase>& bench_cases();
// The case of that name, or nullptr.
const BenchCase* find_case(const std::string& name);

// The bytes of a version 1, 64 KB snapshot that shows the case's screen.
std::vector<uint8_t> make_case_snapshot(const BenchCase& c);

// The case name made into a file name stem: "text/m1/std" -> "text_m1_std".
std::string case_stem(const BenchCase& c);
