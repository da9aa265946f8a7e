/*
 * Owns the screen buffer's memory for one ScreenImage and reads a snapshot into it. The
 * constructor picks the palette and stores the factors, alloc_aligned provides a 16-byte-aligned
 * buffer, and read_snapshot checks the signature, takes inks, mode, CRTC registers and mode bytes
 * at fixed offsets, then copies the two 16 KB blocks from the page the screen starts in. The
 * destructor clears the registered buffer before freeing it.
 */
#include "snapshot/screen_image.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/binary_input.h"
#include "snapshot/screen_state.h"

namespace {

constexpr int BLOCK_SIZE = 16384;

}  // namespace

ScreenImage::ScreenImage(int colour, int hfactor, int vfactor)
    : palette(colour != 0 ? &palette_colour() : &palette_green()) {
    set_screen_factors(static_cast<int16_t>(hfactor), static_cast<int16_t>(vfactor));
}

ScreenImage::~ScreenImage() {
    if (buffer_block == nullptr) return;
    // The screen buffer points into the block and must not outlive it.
    set_screen_buffer(nullptr);
    std::free(buffer_block);
}

int alloc_aligned(std::size_t size, void*& block, uint8_t*& aligned) {
    // 15 spare bytes let the start be rounded up to a multiple of 16 inside the block; address
    // 0x1009 gives 0x1010.
    block = std::malloc(size + 15);
    if (block == nullptr) return 1;
    auto address = reinterpret_cast<std::uintptr_t>(block);
    aligned = reinterpret_cast<uint8_t*>((address + 15) & ~static_cast<std::uintptr_t>(15));
    return 0;
}

int read_block(BinaryInput& input, uint8_t* dest) {
    static uint8_t staging[BLOCK_SIZE];
    // The read goes to a static staging area first, so dest is written only when all 16 KB
    // arrived.
    if (input.read_block(staging, BLOCK_SIZE) != BLOCK_SIZE) return 1;
    std::memcpy(dest, staging, BLOCK_SIZE);
    return 0;
}

int load_snapshot(ScreenImage& image, const char* path) {
    BinaryInput input;  // closes the file on every return
    if (!input.open(path)) {
        std::cerr << "Cannot open " << path << '\n';
        return 1;
    }
    return read_snapshot(image, input);
}

int read_snapshot(ScreenImage& image, BinaryInput& input) {
    static const char signature[8] = {'Z', 'K', ' ', '-', ' ', 'S', 'N', 'A'};
    for (char expected : signature) {
        if (input.read_byte() != static_cast<unsigned char>(expected)) {
            std::cerr << "ERROR: Not a Snapshot file.\n";
            return 1;
        }
    }

    // A byte read past the end is -1 (all bits set); the masks below apply
    // to it unchanged, so a missing ink reads 31 and a missing register 255.
    input.seek(16);
    int version = input.read_byte();
    // Versions 1 and 2 are known; any other still loads, with a warning.
    if (version == 0 || version > 2) {
        std::cerr << "Warning: Version " << version << " may not be supported correctly!\n";
    }

    input.seek(47);
    // Each ink is masked to a hardware colour number 0 to 31; mode 3 is then stored as mode 0.
    for (uint8_t& ink : image.inks) ink = static_cast<uint8_t>(input.read_byte() & 0x1F);
    int mode = input.read_byte() & 3;
    const uint8_t scr_mode = static_cast<uint8_t>(mode == 3 ? 0 : mode);
    set_screen_mode(scr_mode);

    input.seek(67);
    uint8_t registers[18];
    for (uint8_t& reg : registers) reg = static_cast<uint8_t>(input.read_byte());
    set_crtc_regs(registers);

    input.seek(107);
    int low = input.read_byte();
    int high = input.read_byte();
    uint16_t size = static_cast<uint16_t>(high * 256 + low);  // both missing: 65279
    if (size != 64 && size != 128) {
        std::cerr << "Snapshot size " << size << "KB not supported.\n";
        return 1;
    }

    // Version 2 and later: two bytes are skipped, then one mode byte per entry of mode_bytes, each
    // masked to 0 to 3.
    if (version >= 2) {
        input.read_byte();
        input.read_byte();
        for (uint8_t& value : image.mode_bytes) value = static_cast<uint8_t>(input.read_byte() & 3);
    } else {
        for (uint8_t& value : image.mode_bytes) value = scr_mode;
    }

    uint8_t* const buffer = screen_buffer_to_fill();
    // Bits 4 and 5 of register 12 choose the screen's 16 KB page; 0x30 gives page 3, file offset
    // 256 + 49152.
    long base = ((registers[12] >> 4) & 3) * BLOCK_SIZE;
    input.seek(256 + base);
    if (read_block(input, buffer) != 0) {
        std::cerr << "ERROR reading snapshot file.\n";
        return 1;
    }
    long second = (base + BLOCK_SIZE) % 65536;  // after 0xC000 comes RAM 0x0000
    // With page 3 the second block wraps to offset 0, file offset 256.
    input.seek(256 + second);
    if (read_block(input, buffer + BLOCK_SIZE) != 0) {
        std::cerr << "ERROR reading snapshot file.\n";
        return 1;
    }
    return 0;
}
