/*
 * Reads the written file into memory, checks it byte by byte against an ExpectedGif, and then, if
 * the image has pixels, decodes it again with giflib. check_layout walks the header, screen
 * descriptor, colour table, image descriptor and sub-blocks, then passes the joined sub-block
 * payload to check_code_stream, which replays the LZW codes through read_code_stream. Each check
 * returns an empty string on agreement or a message for the first difference. check_gif stops at
 * the first message, so giflib only sees files whose layout already passed.
 */
#include "gif_check.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "gif_code_stream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the numeric code with giflib's text for it, leaving the text out when GifErrorString gives
// null.
std::string giflib_error(int code) {
    const char* text = GifErrorString(code);
    return "giflib error " + std::to_string(code) +
           (text != nullptr ? std::string(": ") + text : "");
}

std::string at(const char* what, std::size_t position) {
    return std::string(what) + " at byte " + std::to_string(position);
}

// Reads the LZW codes as a GIF decoder does and compares every pixel.
std::string check_code_stream(const Bytes& data, const ExpectedGif& e) {
    // Pixels are compared before the stream error is looked at, so a wrong pixel decoded before a
    // fault is what gets reported; the count check comes last. Index i maps to x = i % width and y
    // = i / width, so with width 10, pixel 23 is (3, 2).
    const uint64_t total = uint64_t{e.width} * e.height;
    const CodeStream stream = read_code_stream(data, e.code_size, total);
    for (std::size_t i = 0; i < stream.pixels.size(); ++i) {
        const uint16_t x = static_cast<uint16_t>(i % e.width);
        const uint16_t y = static_cast<uint16_t>(i / e.width);
        // pixel takes screen coordinates, so the image offset is added back.
        const int want =
            e.pixel(static_cast<uint16_t>(e.left + x), static_cast<uint16_t>(e.top + y));
        if (stream.pixels[i] != want) {
            return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                   std::to_string(stream.pixels[i]) + ", not " + std::to_string(want);
        }
    }
    if (!stream.error.empty()) return stream.error;
    if (stream.pixels.size() != total) {
        return "end code after " + std::to_string(stream.pixels.size()) + " of " +
               std::to_string(total) + " pixels";
    }
    return "";
}

std::string check_layout(const Bytes& f, const ExpectedGif& e) {
    std::size_t p = 0;
    // byte gives -1 past the end, and word gives -1 if either byte is missing, so a short file
    // fails a comparison instead of being read out of range.
    auto byte = [&](std::size_t i) { return i < f.size() ? f[i] : -1; };
    auto word = [&](std::size_t i) {
        return byte(i) < 0 || byte(i + 1) < 0 ? -1 : byte(i) | byte(i + 1) << 8;
    };
    if (f.size() < 13 || std::string(f.begin(), f.begin() + 6) != "GIF87a")
        return "no GIF87a header";
    if (word(6) != e.screen_width || word(8) != e.screen_height) return "logical screen size";
    const std::size_t table_bytes = e.colour_table.size();
    const std::size_t entries = table_bytes / 3;
    // size_bits becomes the smallest b with 2^b >= entries; 16 entries give 4.
    int size_bits = 0;
    while ((std::size_t{1} << size_bits) < entries) ++size_bits;
    // With a table, the flags hold 0x80, resolution - 1 in bits 4 to 6, and size_bits - 1; 16
    // entries at resolution 4 give 0x80 | 0x30 | 3 = 0xB3. Without a table, only the resolution
    // field is set.
    const int flags = entries != 0 ? 0x80 | ((e.resolution - 1) & 7) << 4 | (size_bits - 1)
                                   : ((e.resolution - 1) & 7) << 4;
    if (byte(10) != flags) return "screen descriptor flags " + std::to_string(byte(10));
    if (byte(11) != 0 || byte(12) != 0) return "background or aspect not 0";
    // The colour table follows the 13-byte header and screen descriptor directly.
    p = 13;
    if (f.size() < p + table_bytes || !std::equal(e.colour_table.begin(), e.colour_table.end(),
                                                  f.begin() + static_cast<std::ptrdiff_t>(p)))
        return "colour table";
    p += table_bytes;
    if (byte(p) != 0x2C) return at("no image separator", p);
    // After the 0x2C separator come left, top, width and height as little-endian words, a zero
    // flags byte (no local table, no interlace) and the LZW code size.
    if (word(p + 1) != e.left || word(p + 3) != e.top || word(p + 5) != e.width ||
        word(p + 7) != e.height)
        return at("image descriptor", p);
    if (byte(p + 9) != 0) return at("image flags", p + 9);
    if (byte(p + 10) != e.code_size) return at("code size", p + 10);
    p += 11;

    Bytes data;
    // Each sub-block is a count byte followed by that many bytes, and a count of 0 ends the data.
    // A block shorter than 255 must be followed by that 0, so only the last block may be short.
    for (;;) {
        const int count = byte(p);
        if (count < 0) return at("file ends inside the image data", p);
        ++p;
        if (count == 0) break;
        if (f.size() < p + static_cast<std::size_t>(count)) return at("short sub-block", p);
        if (count != 255 && byte(p + static_cast<std::size_t>(count)) != 0)
            return at("a sub-block of fewer than 255 bytes before the last", p - 1);
        data.insert(data.end(), f.begin() + static_cast<std::ptrdiff_t>(p),
                    f.begin() + static_cast<std::ptrdiff_t>(p) + count);
        p += static_cast<std::size_t>(count);
    }
    // After the terminator, only the single trailer byte 0x3B may remain.
    if (byte(p) != 0x3B) return at("no trailer", p);
    if (f.size() != p + 1) return at("bytes after the trailer", p + 1);
    return check_code_stream(data, e);
}

std::string check_with_giflib(const std::string& path, const ExpectedGif& e) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return "giflib cannot open: " + giflib_error(error);
    std::string problem;
    // DGifSlurp reads the whole file; the checks are chained so that only the first mismatch is
    // kept.
    if (DGifSlurp(gif) != GIF_OK) {
        problem = "giflib cannot decode: " + giflib_error(gif->Error);
    } else if (gif->SWidth != e.screen_width || gif->SHeight != e.screen_height) {
        problem = "giflib: screen size";
    } else if (gif->SColorResolution != e.resolution) {
        problem = "giflib: colour resolution";
    } else if (gif->ImageCount != 1) {
        problem = "giflib: image count";
    } else {
        const ColorMapObject* map = gif->SColorMap;
        const std::size_t entries = e.colour_table.size() / 3;
        // An empty expected table means giflib must report no global map; otherwise the entry
        // counts must match before any colour is compared.
        if (entries == 0 ? map != nullptr
                         : map == nullptr || static_cast<std::size_t>(map->ColorCount) != entries) {
            problem = "giflib: colour table size";
        } else {
            for (std::size_t i = 0; i < entries && problem.empty(); ++i) {
                const GifColorType& c = map->Colors[i];
                if (c.Red != e.colour_table[3 * i] || c.Green != e.colour_table[3 * i + 1] ||
                    c.Blue != e.colour_table[3 * i + 2])
                    problem = "giflib: colour " + std::to_string(i);
            }
        }
        // Reached even after a colour mismatch (ImageCount is 1 here); the problem.empty() guards
        // then skip the descriptor and pixel checks.
        const SavedImage& image = gif->SavedImages[0];
        const GifImageDesc& d = image.ImageDesc;
        if (problem.empty() && (d.Left != e.left || d.Top != e.top || d.Width != e.width ||
                                d.Height != e.height || d.Interlace || d.ColorMap != nullptr))
            problem = "giflib: image descriptor";
        // The outer loop stops at the first wrong pixel, because the inner break leaves problem
        // set.
        for (uint32_t y = 0; y < e.height && problem.empty(); ++y) {
            for (uint32_t x = 0; x < e.width; ++x) {
                // RasterBits holds the image row by row, width bytes per row, since interlace was
                // ruled out above.
                const int got = image.RasterBits[std::size_t{y} * e.width + x];
                const int want =
                    e.pixel(static_cast<uint16_t>(e.left + x), static_cast<uint16_t>(e.top + y));
                if (got != want) {
                    problem = "giflib: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") is " + std::to_string(got) + ", not " + std::to_string(want);
                    break;
                }
            }
        }
    }
    // Reached on every path after a successful open, decode failure included.
    DGifCloseFile(gif, &error);
    return problem;
}

}  // namespace

std::string check_gif(const std::string& path, const ExpectedGif& expected) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or unreadable file yields no bytes and fails the header check.
    std::string problem = check_layout(file, expected);
    // giflib refuses an image without pixels (it reports no error code then).
    if (problem.empty() && expected.width != 0 && expected.height != 0)
        problem = check_with_giflib(path, expected);
    return problem;
}
