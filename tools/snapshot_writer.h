// Snapshot files made from a few values, for the tests, the sample maker
// (make_samples) and the benchmark: the one place that knows the layout of
// a snapshot file's header. Not part of the program.
#pragma once

#include <cstdint>
#include <vector>

// The values a snapshot is made of. The defaults describe the usual screen:
// mode 1, 40 x 25 characters of 8 raster lines at 0xC000, 64 KB.
struct SnapshotFields {
    uint8_t version = 1;
    uint8_t inks[17] = {1, 24, 20, 6, 26, 0, 2, 8, 10, 12, 14, 16, 18, 22, 24, 16, 1};
    uint8_t mode = 1;  // the gate array's byte: the mode in bits 0 and 1, the ROM bits above
    uint8_t crtc[18] = {63, 40, 46, 0x8E, 38, 0, 25, 30, 0, 7, 0, 0, 0x30, 0x00, 0, 0, 0, 0};
    uint16_t memory_kb = 64;
    uint8_t mode_values[6] = {0, 0, 0, 0, 0, 0};                // read from version 2 on
    std::vector<uint8_t> ram = std::vector<uint8_t>(65536, 0);  // RAM addresses 0 to 65535
};

// The file bytes of a snapshot: 256 header bytes, then memory_kb KB of RAM
// (the 64 KB of ram, padded with zeros for 128 KB).
std::vector<uint8_t> make_snapshot(const SnapshotFields& fields);
