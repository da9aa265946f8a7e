/*
 * Decodes an LZW code stream bit by bit, low bit first, rebuilding the string table from prefix
 * and suffix arrays and appending each code's string to the pixels. Any error stops the reading at
 * once and keeps the pixels read so far. After the end code it records whether that code was read
 * at a width the last entry raised, and whether it finished at the top of a byte, and it rejects
 * any extra byte or set bit.
 */
#include "gif_code_stream.h"

#include <algorithm>

CodeStream read_code_stream(const std::vector<uint8_t>& data, int cs, uint64_t max_pixels) {
    CodeStream out;
    const int clear_code = 1 << cs;
    const int end_code = clear_code + 1;
    std::vector<int> prefix(4096, -1);
    std::vector<uint8_t> suffix(4096, 0);
    // Entries below the clear code are single pixels with no prefix; for cs 2, codes 0 to 3 are
    // pixels, 4 is clear, 5 is end and 6 is the first free code.
    for (int i = 0; i < clear_code && i < 4096; ++i) suffix[i] = static_cast<uint8_t>(i);
    int width = cs + 1;
    int next = end_code + 1;
    int previous = -1;
    std::size_t bit = 0;
    bool first_code = true;
    bool widened = false;
    std::vector<uint8_t> string;

    for (;;) {
        if (bit + static_cast<std::size_t>(width) > data.size() * 8) {
            out.error = "the code stream ends inside a code (width " + std::to_string(width) +
                        ") after " + std::to_string(out.pixels.size()) + " pixels";
            return out;
        }
        int code = 0;
        // Code bit i comes from the next stream bit, so bit 0 of byte 0 is bit 0 of the first
        // code.
        for (int i = 0; i < width; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (first_code && code != clear_code) {
            out.error = "the code stream does not begin with a clear code";
            return out;
        }
        first_code = false;
        if (code == clear_code) {
            width = cs + 1;
            next = end_code + 1;
            previous = -1;
            continue;
        }
        if (code == end_code) break;
        // Cleared at each data code, so at the end it tells only of the last one.
        widened = false;

        if (previous == -1) {
            if (code >= clear_code) {
                out.error = "a first code after clear that is no pixel";
                return out;
            }
            string.assign(1, static_cast<uint8_t>(code));
        } else {
            int c = code;
            bool pending = false;
            // A code equal to the next free one stands for the previous string plus its own first
            // pixel.
            if (code == next && next < 4096) {
                c = previous;
                pending = true;
            } else if (code >= next) {
                out.error = "code " + std::to_string(code) + " not yet in the table";
                return out;
            }
            string.clear();
            for (; c != -1; c = prefix[c]) string.push_back(suffix[c]);
            std::reverse(string.begin(), string.end());
            if (pending) string.push_back(string[0]);
            if (next < 4096) {
                prefix[next] = previous;
                suffix[next] = string[0];
                ++next;
                // With cs 2, width starts at 3, and once next reaches 8 the following code is read
                // at 4 bits; the table stops growing at 4096 entries.
                if (next == (1 << width) && width < 12) {
                    ++width;
                    widened = true;
                }
            }
        }
        if (out.pixels.size() + string.size() > max_pixels) {
            out.error = "more pixels than the image holds";
            return out;
        }
        out.pixels.insert(out.pixels.end(), string.begin(), string.end());
        previous = code;
    }
    out.end_code_widened = widened;
    out.ends_at_byte_top = bit % 8 == 0;
    const std::size_t used = (bit + 7) / 8;
    if (used != data.size()) {
        out.error = "data after the end code";
    } else if (bit % 8 != 0 && (data[used - 1] >> (bit % 8)) != 0) {
        out.error = "bits set after the end code";
    }
    return out;
}
