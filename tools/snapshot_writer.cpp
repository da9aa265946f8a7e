/*
 * Writes the signature and the fields into a zeroed 256-byte header at fixed offsets, then appends
 * the 64 KB of ram.
 */
#include "snapshot_writer.h"

std::vector<uint8_t> make_snapshot(const SnapshotFields& fields) {
    std::vector<uint8_t> file(256, 0);
    const char signature[] = "ZK - SNA";
    for (int i = 0; i < 8; ++i) file[i] = static_cast<uint8_t>(signature[i]);
    file[16] = fields.version;
    for (int i = 0; i < 17; ++i) file[47 + i] = fields.inks[i];
    file[64] = fields.mode;
    for (int i = 0; i < 18; ++i) file[67 + i] = fields.crtc[i];
    file[107] = static_cast<uint8_t>(fields.memory_kb & 0xFF);  // little-endian
    file[108] = static_cast<uint8_t>(fields.memory_kb >> 8);
    for (int i = 0; i < 6; ++i) file[111 + i] = fields.mode_values[i];
    file.insert(file.end(), fields.ram.begin(), fields.ram.end());
    // Any other memory_kb leaves only the ram appended.
    if (fields.memory_kb == 128) file.resize(256 + 131072, 0);
    return file;
}
